#!/usr/bin/env bash
# Instructions executed by the XML tree's path query and by the visual
# editor's HTML-to-markup conversion at 1x, 2x and 4x their input, counted by
# callgrind inside the measured routine only (one benchmark iteration each):
# the counts double with the input when the work is linear, whatever the
# caches do to the times.
#
#   bash bench/instruction_counts.sh [BENCH_FOLDER]   (default build-bench/bench)
#
# Needs valgrind and the benchmarks xml_tree and html_to_markup
# (bash scripts/bench.sh builds them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench="${1:-$root/build-bench/bench}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# count NAME PROGRAM FILTER ROUTINE: the instructions of ROUTINE in one
# iteration of the benchmark FILTER.
count() {
  local name="$1" program="$2" filter="$3" routine="$4"
  valgrind --tool=callgrind --callgrind-out-file="$out/$name.cg" --toggle-collect="$routine" \
    "$bench/$program" --benchmark_filter="$filter" --benchmark_min_time=0.000001 >"$out/$name.txt" 2>&1
  local iterations total
  iterations="$(awk -v f="${filter%\$}" '$1 == f {print $6; exit}' "$out/$name.txt")"
  total="$(callgrind_annotate "$out/$name.cg" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')"
  echo $((total / ${iterations:-1}))
}

report() {
  local label="$1" program="$2" base="$3" routine="$4"
  local one two four
  one="$(count "${program}_1" "$program" "${base}1\$" "$routine")"
  two="$(count "${program}_2" "$program" "${base}2\$" "$routine")"
  four="$(count "${program}_4" "$program" "${base}4\$" "$routine")"
  awk -v l="$label" -v a="$one" -v b="$two" -v c="$four" \
    'BEGIN { printf "%-40s 1x %12d  2x %12d (%.2f)  4x %12d (%.2f)\n", l, a, b, b / a, c, c / a }'
}

report "XML path query (25,000 items at 1x)" xml_tree "Engine_Query/" 'TxdataNode::SelectPath*'
report "HTML to markup (1 MB body at 1x)" html_to_markup "ToMarkup/0/" 'HtmlToMarkup*'
report "HTML to markup (5,000 headings at 1x)" html_to_markup "ToMarkup/1/" 'HtmlToMarkup*'
