#!/usr/bin/env bash
# Seeds for id3v1_fuzz, made by the tests' sample generator: tagged, untagged, short and GBK
# files, each after a byte that picks the field to write and an item to write.
set -euo pipefail
out="$1"
gen="$(cd "$(dirname "$0")/.." && pwd)/tests/media/make_samples.py"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
python3 "$gen" mp3 "$tmp/tagged" --frames 1 --tag "Song" "Singer" "月亮之歌" "2005" "Track 05"
python3 "$gen" mp3 "$tmp/lower" --frames 1 --header tag --tag "Lower" "" "" "" ""
python3 "$gen" mp3 "$tmp/full" --frames 1 --pad space --tag "abcdefghijklmnopqrstuvwxyz0123" "一二三四五六七八九十百千万亿兆" "" "1999" ""
python3 "$gen" mp3 "$tmp/cut" --frames 1 --tag "a一二三四五六七八九十百千万亿兆" "x" "" "" ""
python3 "$gen" mp3 "$tmp/untagged" --frames 1
python3 "$gen" short "$tmp/short" 60
k=0
for f in tagged lower full cut untagged short; do
  # field byte, a 40-byte item, then the file
  { printf "\\x0$((k % 5))"; printf '%-40s' "月亮 item $k"; cat "$tmp/$f"; } > "$out/$f"
  cp "$tmp/$f" "$out/$f.read"
  k=$((k + 1))
done
