#!/usr/bin/env bash
# Starts the Varnel of a build folder the way scripts/run.sh does, without
# building: scripts/run-built.sh BUILD_FOLDER [arguments...]. The arguments
# are passed through (for example "-p" for a portable run whose work folder
# is the program's folder); without arguments it opens the sample project.
# Without a desktop (no DISPLAY nor WAYLAND_DISPLAY) the program runs on a
# virtual X display (xvfb-run), which lasts as long as the program: a first
# start that installs the data runs again in the same process.
set -euo pipefail
if [[ $# -lt 1 ]]; then
  echo "usage: $0 BUILD_FOLDER [arguments...]" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
shift
program="$build/app/varnel"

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
  sample="$("$build/samples/tool/varnel-sample" "$work/Exemple" "$work/varnel.ini" \
            "$build/bin/varnel.ini.start")"
  set -- "$sample"
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program" "$@"
else
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$@"
fi
