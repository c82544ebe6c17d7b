#!/usr/bin/env bash
# The layer check on a small tree of its own: the main window's form is
# reached from its own folder and the composition root only.
#   layer_check_test.sh CHECK_SCRIPT
# Each case adds one file to a clean tree and runs the check on it.
set -uo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

make_tree() {  # a clean tree: the form, its folder's own use of it, the composition root, a tool
  local t="$1"
  mkdir -p "$t/scripts" "$t/mainwindow" "$t/services/windows" "$t/tools/options" "$t/app" "$t/tests/mainwindow"
  cp "$script" "$t/scripts/check-layers.sh"
  echo 'varnel_layer(ui)' >"$t/mainwindow/CMakeLists.txt"
  echo 'varnel_layer(ui)' >"$t/services/CMakeLists.txt"
  echo 'varnel_layer(ui)' >"$t/tools/CMakeLists.txt"
  mkdir -p "$t/publish"
  echo 'varnel_layer(ui)' >"$t/publish/CMakeLists.txt"
  printf 'class TMainForm;\nTMainForm* MainForm();\n' >"$t/mainwindow/main_form.h"
  printf 'struct TMainFormControls;\n' >"$t/mainwindow/main_form_services.h"
  printf '#include "mainwindow/main_form.h"\nTMainForm* Here() { return MainForm(); }\n' >"$t/mainwindow/views.cpp"
  printf 'class TMainWindowCommands;\nTMainWindowCommands& MainWindowCommands();\n' \
    >"$t/services/windows/main_window_commands.h"
  printf '#include "mainwindow/main_form.h"\nvoid Wire() { (void)MainForm(); }\n' >"$t/app/composition_root.cpp"
  printf '#include "mainwindow/main_form.h"\nvoid Probe() { (void)MainForm(); }\n' >"$t/tests/mainwindow/probe_test.cpp"
  printf '#include "services/windows/main_window_commands.h"\nvoid Tool() { (void)MainWindowCommands(); }\n' \
    >"$t/tools/options/tool.cpp"
}

failures=0
n=0
# case WHAT EXPECTED_EXIT PATTERN FILE CONTENT
case_() {
  local what="$1" code="$2" pattern="$3" file="$4" content="$5"
  n=$((n + 1))
  local t="$work/tree$n"
  make_tree "$t"
  if [[ -n "$file" ]]; then
    mkdir -p "$(dirname "$t/$file")"
    printf '%b' "$content" >"$t/$file"
  fi
  local output status
  output="$(bash "$t/scripts/check-layers.sh" 2>&1)"
  status=$?
  if [[ $status -ne $code ]]; then
    echo "FAIL $what: exit $status, expected $code"; echo "$output"; failures=$((failures + 1))
  elif [[ -n "$pattern" ]] && ! grep -qF -- "$pattern" <<<"$output"; then
    echo "FAIL $what: output lacks '$pattern'"; echo "$output"; failures=$((failures + 1))
  else
    echo "ok   $what"
  fi
}

case_ "the clean tree passes" 0 "every include points" "" ""
case_ "a dialog that includes the form" 1 "tools/options/reach.cpp:2: includes mainwindow/main_form.h" \
  tools/options/reach.cpp '// the project list\n#include "mainwindow/main_form.h"\n'
case_ "a routine that includes the form's control table" 1 \
  "services/windows/reach.cpp:1: includes mainwindow/main_form_services.h" \
  services/windows/reach.cpp '#include "mainwindow/main_form_services.h"\n'
case_ "a dialog that calls MainForm()" 1 "publish/dialogs/reach.cpp:1: calls MainForm()" \
  publish/dialogs/reach.cpp 'void Run() { if (auto* f = MainForm()) (void)f; }\n'
case_ "a call with blanks inside" 1 "services/windows/reach.h:2: calls MainForm()" \
  services/windows/reach.h '#pragma once\ninline void* Parent() { return MainForm ( ); }\n'
case_ "names alike, comments and the door pass" 0 "every include points" \
  tools/options/alike.cpp '// MainForm() is not called here\nclass TMainForm;\nTMainForm* p = nullptr;\nint a = MainFormControls();\nint b = x.MainForm();\nint c = ns::MainForm();\n'
case_ "a subfolder of mainwindow keeps its access" 0 "every include points" \
  mainwindow/panels/tree.cpp '#include "mainwindow/main_form.h"\nvoid Tree() { (void)MainForm(); }\n'
exit $((failures > 0))
