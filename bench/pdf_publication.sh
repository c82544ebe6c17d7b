#!/usr/bin/env bash
# A whole PDF publication (bench/pdf_publication.cpp) at 250, 500 and 1,000
# topics beside wkhtmltopdf and LibreOffice on the same content as HTML. Each
# run is a process of its own under GNU time on one core: wall time, peak
# resident memory and the file's size; qpdf --check gates every output.
#
#   bash bench/pdf_publication.sh [build folder] [work folder]
#   (defaults: build/, a temporary folder; sizes with SIZES="250 500 1000")
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
work="${2:-$(mktemp -d)}"
[ -n "${2:-}" ] || trap 'rm -rf "$work"' EXIT
bench="$build/bench/pdf_publication"
core="${CORE:-2}"
sizes="${SIZES:-250 500 1000}"

# One measured run: label, output file, command...
measure() {
  local label="$1" out="$2"
  shift 2
  rm -f "$out"
  local t="$work/time.txt"
  if ! taskset -c "$core" /usr/bin/time -v -o "$t" "$@" >"$work/run.log" 2>&1; then
    echo "| $label | failed: $(tail -1 "$work/run.log") | | | |"
    return
  fi
  local wall rss size pages check
  wall="$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$t")"
  rss="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$t")"
  size="$(stat -c %s "$out" 2>/dev/null || echo 0)"
  pages="$(qpdf --show-npages "$out" 2>/dev/null || echo '?')"
  if qpdf --check "$out" >/dev/null 2>&1; then check=ok; else check=FAILED; fi
  printf '| %s | %s | %d MB | %.1f MB | %s | %s |\n' "$label" "$wall" "$((rss / 1024))" \
    "$(echo "$size / 1048576" | bc -l)" "$pages" "$check"
}

echo "| run | wall | peak RSS | size | pages | qpdf --check |"
echo "|---|---|---|---|---|---|"
for n in $sizes; do
  "$bench" --make "$n" "$work" >/dev/null
  # The file is named after the project's publication name (upper case).
  pdf="$work/proj-$n/PDF/PROJ-$n.pdf"
  measure "Varnel $n topics" "$pdf" "$bench" --once "$n" "$work"
  if command -v wkhtmltopdf >/dev/null; then
    measure "wkhtmltopdf $n topics" "$work/wk-$n.pdf" \
      env QT_QPA_PLATFORM=offscreen wkhtmltopdf -q --enable-local-file-access --page-size A4 \
      "$work/html-$n/doc.html" "$work/wk-$n.pdf"
  fi
  if [ -z "${NO_LIBREOFFICE:-}" ] && command -v soffice >/dev/null; then
    measure "LibreOffice $n topics" "$work/lo-$n/doc.pdf" \
      soffice --headless -env:UserInstallation="file://$work/lo-profile" --convert-to pdf:writer_web_pdf_Export \
      --outdir "$work/lo-$n" "$work/html-$n/doc.html"
  fi
done
