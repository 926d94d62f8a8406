#!/usr/bin/env bash
# The editor's display conversion of a 20 MB GBK text file (the characters and the position map
# the window's editor is given) next to glibc's iconv converting the same file from GB18030 to
# UTF-16, as the iconv tool does: both in one benchmark program, the file read in each step on
# both sides; interleaved runs, wall-clock medians.
# Usage: bench/editor.sh [BUILD_DIR] [RUNS]   (default build/bench, configured here if missing; 5 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
bench_build "$build" -DQUORVEL_GUI=OFF -- bench_editor

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# About 20 MB of chapter text with CR LF line ends.
line='　　他抬头望了望天色，说道：“走吧，天色已晚，路还很长。”众人默默地跟在后面，一路无话。Chapter 12'
{ for _ in $(seq 1 200); do printf '%s\r\n' "$line"; done; } | iconv -f UTF-8 -t GBK > "$work/block.txt"
for _ in $(seq 1 $(( (20 << 20) / $(stat -c %s "$work/block.txt") + 1 ))); do cat "$work/block.txt"; done > "$work/big.txt"
size=$(( $(stat -c %s "$work/big.txt") >> 20 ))

export QUORVEL_EDITOR_TEXT="$work/big.txt"
ours=() theirs=()
for r in $(seq "$runs"); do
  for side in $( ((r % 2)) && echo "ours iconv" || echo "iconv ours"); do
    if [ $side = ours ]; then ours+=("$(gbench_ms "$build/bench/bench_editor" '^BM_DisplayMapOfFile/')")
    else theirs+=("$(gbench_ms "$build/bench/bench_editor" '^BM_IconvOfFile/')"); fi
  done
done
o=$(median "${ours[@]}") i=$(median "${theirs[@]}")
echo "${size} MB of GBK text, read and converted (wall-clock medians of $runs interleaved runs)"
echo "iconv to UTF-16: ${i} ms   ours (display text and position map): ${o} ms   iconv/ours: $(ratio "$i" "$o")"
