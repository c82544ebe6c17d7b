#!/usr/bin/env bash
# Regenerates the seed corpora of the fuzz targets (fuzz/corpus/<target>/)
# from the system's own files, from what its own writers make (the tool
# fuzz_make_seeds of a build: build-asan/ unless another build folder is
# given), and from the kept crash fixtures. Inputs that the fuzzers found and
# that are kept by hand stay where they are.
#   scripts/fuzz-corpus.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-asan}"
C=fuzz/corpus
cmake --build "$build" --target fuzz_make_seeds >/dev/null
QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp "$build/tests/fuzz/fuzz_make_seeds" "$C" >/dev/null
mkdir -p $C/fuzz_css $C/fuzz_ini $C/fuzz_markup $C/fuzz_pictures $C/fuzz_topic_store $C/fuzz_translation
head -c 4000 data/SYSTEM.VRN/CSS/defaut.css > $C/fuzz_css/defaut.css
head -c 4000 data/varnel.ini.start > $C/fuzz_ini/start.ini
for f in tests/data/services/*.lng; do
  cp "$f" $C/fuzz_ini/
  cp "$f" $C/fuzz_translation/
done
for f in tests/data/topic/corpus/*.vrt; do head -c 4000 "$f" > $C/fuzz_markup/"$(basename "$f")"; done
# The first byte of a picture input chooses the name it is read under
# (0 ".png", 1 ".bmp", 2 ".jpg"); fuzz_make_seeds wrote one picture per format,
# these are the system's own pictures and the crafted JPEG.
seed() { { printf "\\$(printf %03o "$2")"; cat "$3"; } > $C/fuzz_pictures/"$1"; }
seed png.bin 0 data/IMAGES.VRN/puce-bleue.png
seed bmp.bin 1 data/BMP/NOBITMAP.BMP
seed huge_frame_jpeg.bin 2 tests/data/topic/huge_frame.jpg
# A settings store whose "ini" stream inflates past what a text item may hold.
cp tests/data/project/containers/settings_bomb.rvr $C/fuzz_compound_file/
# Two whole topic records of the sample store.
head -c 17706 tests/data/project/store/sample.HDT > $C/fuzz_topic_store/sample_two_records.HDT
mkdir -p $C/fuzz_version_answer $C/fuzz_settings_ini
printf '8.0.0.1' > $C/fuzz_version_answer/plain.txt
printf '99999999999.-1.x.2147483648' > $C/fuzz_version_answer/overflow.txt
cp $C/fuzz_ini/start.ini $C/fuzz_settings_ini/
