#!/usr/bin/env bash
# Configures and builds Varnel. Options: --sanitize (AddressSanitizer and
# UndefinedBehaviorSanitizer build in build-asan/), otherwise build/.
# VARNEL_BUILD_TARGETS (names separated by blanks) builds only those targets
# and what they need: the run command builds the program alone, not the tests.
# Benchmarks are left out of both builds (scripts/bench.sh builds them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
dir="$root/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_BENCH=OFF)
if [[ "${1:-}" == "--sanitize" || "${VARNEL_SANITIZE:-0}" == "1" ]]; then
  dir="$root/build-asan"
  # Benchmarks measure the release build; under the sanitizers their figures
  # mean nothing, and leaving them out keeps a cold CI build within its time.
  flags=(-DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON -DVARNEL_BENCH=OFF)
fi
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
targets=()
if [[ -n "${VARNEL_BUILD_TARGETS:-}" ]]; then
  read -r -a names <<<"$VARNEL_BUILD_TARGETS"
  targets=(--target "${names[@]}")
fi
cmake --build "$dir" "${targets[@]}"
echo "$dir"
