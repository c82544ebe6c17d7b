#!/usr/bin/env bash
# Installs what is missing, builds Varnel and runs every test.
# Options: --sanitize (AddressSanitizer and UndefinedBehaviorSanitizer build).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$("$root/scripts/build.sh" "$@" | tail -n 1)"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cd "$dir"
ctest --output-on-failure -j "$(nproc)"
