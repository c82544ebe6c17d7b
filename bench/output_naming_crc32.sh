#!/bin/sh
# FileCrc32 beside `rhash --crc32` (Debian rhash) on the same 200 MB file of
# random bytes: both values, and the best of five wall-clock runs of each.
#   sh bench/output_naming_crc32.sh [build folder]
set -e
build=${1:-build}
bench="$build/bench/output_naming"
file="${TMPDIR:-/tmp}/varnel-bench-crc32.bin"
# The benchmark makes the file on its first run and prints the CRC as its label.
ours=$("$bench" --benchmark_filter=BM_FileCrc32_200MB --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_format=console 2>/dev/null)
echo "$ours"
best_rhash=""
for i in 1 2 3 4 5; do
  start=$(date +%s%N)
  value=$(rhash --crc32 --simple "$file" | cut -d' ' -f1)
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  if [ -z "$best_rhash" ] || [ "$ms" -lt "$best_rhash" ]; then best_rhash=$ms; fi
done
echo "rhash --crc32: $value, best of 5: ${best_rhash} ms"
