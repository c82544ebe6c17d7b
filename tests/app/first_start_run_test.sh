#!/usr/bin/env bash
# The run command on a new machine: a fresh home folder, no display, the
# program built once. scripts/run-built.sh BUILD starts it exactly as
# scripts/run.sh does after building; the program ends once its main window
# has been shown (VARNEL_QUIT_WHEN_SHOWN). The first start installs the data
# and starts the program again: the window must still be shown, and the work
# folder must hold every data folder.
# Usage: first_start_run_test.sh RUN_BUILT_SCRIPT BUILD_FOLDER
set -uo pipefail
run_built="$1"
build="$2"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
runtime="$home/run"
mkdir -m 700 "$runtime"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# One start of the run command, as a user on a machine without a desktop.
start() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
      -u QT_QPA_PLATFORM -u QTWEBENGINE_CHROMIUM_FLAGS \
      HOME="$home" XDG_RUNTIME_DIR="$runtime" VARNEL_QUIT_WHEN_SHOWN=1 \
      timeout 240 bash "$run_built" "$build"
}

work="$home/.local/share/Varnel"
for round in first second; do
  start
  code=$?
  [[ $code -eq 0 ]] || fail "$round start: exit code $code"
  for folder in ARCHIVES.VRN DATABASE.VRN NOTES.VRN IMAGES.VRN MODELES.VRN/PROJETS \
                SYSTEM.VRN/SCRIPT SYSTEM.VRN/CSS Exemple; do
    [[ -d "$work/$folder" ]] || fail "$round start: no $folder in the work folder"
  done
  [[ -f "$work/SYSTEM.VRN/SCRIPT/autotitre.spr" ]] || fail "$round start: the data is not installed"
  [[ -s "$work/version.txt" ]] || fail "$round start: no version.txt"
  # The main window was shown with the sample project open, then closed as
  # the user closes it: it remembers the open project.
  grep -a -q "^Projet ouvert=.*Exemple\.TBX" "$work/varnel.ini" ||
    fail "$round start: the main window did not open the sample project"
  sed -i '/^Projet ouvert=/d' "$work/varnel.ini"
done
echo "first and second start of the run command: window shown, work folder complete"
