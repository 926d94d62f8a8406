#!/usr/bin/env bash
# Seeds for pe_icons_fuzz: program files with one, two and five icon groups, an icon file and
# a bitmap, made by the tests' sample generator.
set -euo pipefail
out="$1"
gen="$(cd "$(dirname "$0")/.." && pwd)/tests/media/make_samples.py"
mkdir -p "$out"
for n in 1 2 5; do python3 "$gen" pe "$out/groups$n.exe" "$n"; done
python3 "$gen" ico "$out/icon.ico"
python3 "$gen" bmp "$out/small.bmp" 4 4
