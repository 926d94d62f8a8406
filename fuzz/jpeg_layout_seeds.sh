#!/usr/bin/env bash
# Seeds for jpeg_layout_fuzz: a baseline and a progressive JPEG made by cjpeg from the tests'
# sample bitmap, and the baseline one cut short.
set -euo pipefail
out="$1"
gen="$(cd "$(dirname "$0")/.." && pwd)/tests/media/make_samples.py"
mkdir -p "$out"
python3 "$gen" bmp "$out/a.bmp" 16 12
cjpeg -quality 75 "$out/a.bmp" > "$out/baseline.jpg"
cjpeg -quality 75 -progressive "$out/a.bmp" > "$out/progressive.jpg"
head -c 300 "$out/baseline.jpg" > "$out/cut.jpg"
rm "$out/a.bmp"
