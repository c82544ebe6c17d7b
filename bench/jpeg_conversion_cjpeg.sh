#!/bin/bash
# The peer of bench/jpeg_conversion.cpp: cjpeg (Debian libjpeg-turbo-progs)
# codes the same bitmaps with the same settings as the benchmark (larger
# than 50 KB: quality 60, progressive; the others: quality 90, baseline),
# one process per file as the conversion codes one file at a time. With
# "256" as second argument each bitmap is first reduced to 256 colours with
# Floyd-Steinberg dithering by ImageMagick's convert, as the "256" case
# reduces it before coding, and cjpeg codes the reduced picture. Prints the
# files, the total time and the time per file; then `identify` reports
# quality and interlace of the smallest and the largest file's output (one
# of each parameter set), ours (the ".jpg" beside the bitmap, which the
# benchmark leaves) and cjpeg's.
#   bash bench/jpeg_conversion_cjpeg.sh /tmp/varnel-bench-jpeg/src-500 [256]
set -euo pipefail
src=${1:?folder of .bmp files}
mode=${2:-couleurs}
# The real ImageMagick, whatever stands first on the path.
convert=/usr/bin/convert
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
files=("$src"/*.bmp)
start=$(date +%s.%N)
for f in "${files[@]}"; do
  size=$(stat -c %s "$f")
  name=$(basename "$f" .bmp)
  if [ "$size" -gt $((50 * 1024)) ]; then
    options=(-quality 60 -progressive)
  else
    options=(-quality 90)
  fi
  if [ "$mode" = 256 ]; then
    "$convert" "$f" -dither FloydSteinberg -colors 256 ppm:- | cjpeg "${options[@]}" -outfile "$out/$name.jpg"
  else
    cjpeg "${options[@]}" -outfile "$out/$name.jpg" "$f"
  fi
done
end=$(date +%s.%N)
echo "cjpeg ($mode): ${#files[@]} files in $(echo "$end - $start" | bc) s," \
  "$(echo "scale=3; ($end - $start) * 1000 / ${#files[@]}" | bc) ms per file"
# The smallest and the largest bitmap: one of each parameter set.
smallest=$(basename "$(ls -S "$src"/*.bmp | tail -1)" .bmp)
largest=$(basename "$(ls -S "$src"/*.bmp | head -1)" .bmp)
for name in "$smallest" "$largest"; do
  [ -f "$src/$name.jpg" ] && identify -format "varnel $name: quality %Q, interlace %[interlace]\n" "$src/$name.jpg"
  identify -format "cjpeg  $name: quality %Q, interlace %[interlace]\n" "$out/$name.jpg"
done
