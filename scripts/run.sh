#!/usr/bin/env bash
# Installs what is missing, builds Varnel and starts it, passing the arguments
# through (for example "-p" for a portable run whose work folder is the
# program's folder); without arguments it opens the sample project. Without a
# desktop (no DISPLAY nor WAYLAND_DISPLAY) the program runs on a virtual X
# display (xvfb-run).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" >&2
program="$root/build/app/varnel"

if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
# The embedded web engine refuses to start its sandbox as root.
if [[ $(id -u) -eq 0 && -z "${QTWEBENGINE_CHROMIUM_FLAGS:-}" ]]; then
  export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox"
fi

# Without arguments the sample project opens: it is written into the user's
# work folder the first time (later runs keep the author's changes) and
# registered there as the project commands register a project.
if [[ $# -eq 0 ]]; then
  data="${XDG_DATA_HOME:-}"
  [[ "$data" == /* ]] || data="$HOME/.local/share"
  work="$data/Varnel"
  sample="$("$root/build/samples/tool/varnel-sample" "$work/Exemple" "$work/varnel.ini" \
            "$root/build/bin/varnel.ini.start")"
  set -- "$sample"
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program" "$@"
else
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$@"
fi
