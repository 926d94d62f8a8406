#!/usr/bin/env bash
# Seeds for bmp_layout_fuzz: bitmaps of 24-bit colour (a row width that needs padding too) and
# of 8-bit grey and 16-bit colour, and icon files, made by the tests' sample generator.
set -euo pipefail
out="$1"
gen="$(cd "$(dirname "$0")/.." && pwd)/tests/media/make_samples.py"
mkdir -p "$out"
python3 "$gen" bmp "$out/colour.bmp" 8 6
python3 "$gen" bmp "$out/padded.bmp" 5 3
python3 "$gen" bmp "$out/grey.bmp" 4 4 --bpp 8
python3 "$gen" bmp "$out/alpha.bmp" 3 3 --bpp 32
python3 "$gen" ico48 "$out/icon.ico"
python3 "$gen" ico48 "$out/icon-zero-depth.ico" --zero-depth
python3 "$gen" bmp "$out/high.bmp" 5 3 --bpp 16
