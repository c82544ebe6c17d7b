#!/usr/bin/env bash
# What CTest and CI see of a test executable whose reader is missing:
#   checker_gate_test.sh PROBE_EXECUTABLE
# All there: exit 0. A reader missing on a developer's machine: exit 77 (CTest
# shows "skipped") with the reader named. Under CI=true: a failure naming it.
set -uo pipefail
probe="$1"
failures=0
expect() {  # expect WHAT CODE PATTERN [VAR=VALUE ...]
  local what="$1" code="$2" pattern="$3"
  shift 3
  local output status
  output="$(env -u CI "$@" "$probe" --gtest_brief=1 2>&1)"
  status=$?
  if [[ $status -ne $code ]]; then
    echo "FAIL $what: exit $status, expected $code"; echo "$output"; failures=$((failures + 1))
  elif [[ -n "$pattern" ]] && ! grep -q -- "$pattern" <<<"$output"; then
    echo "FAIL $what: output lacks '$pattern'"; echo "$output"; failures=$((failures + 1))
  else
    echo "ok   $what"
  fi
}
expect "every reader there" 0 ""
expect "every reader there under CI" 0 "" CI=true
expect "a test left out" 77 "probe-reader (Debian probe-reader)" VARNEL_PROBE=skip
expect "a check left out" 77 "probe-note-reader" VARNEL_PROBE=note
expect "a test left out under CI" 1 "missing under CI=true: probe-reader" VARNEL_PROBE=skip CI=true
expect "a check left out under CI" 1 "missing under CI=true: probe-note-reader" VARNEL_PROBE=note CI=true
expect "CI other than true" 77 "probe-reader" VARNEL_PROBE=skip CI=false
exit $((failures > 0))
