#!/usr/bin/env bash
# Builds the benchmarks (release build with -DVARNEL_BENCH=ON, in build-bench/)
# and, given a benchmark's name, runs it with the remaining arguments:
#   bash scripts/bench.sh                      # builds every benchmark
#   bash scripts/bench.sh ini_engine           # builds and runs one
#   bash scripts/bench.sh ini_engine --benchmark_filter=Read
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
dir="$root/build-bench"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_BENCH=ON -DVARNEL_TESTS=OFF >/dev/null
if [[ $# -eq 0 ]]; then
  cmake --build "$dir"
  echo "$dir/bench"
  exit 0
fi
name="$1"
shift
cmake --build "$dir" --target "$name"
exec "$dir/bench/$name" "$@"
