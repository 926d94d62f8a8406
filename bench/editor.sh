#!/usr/bin/env bash
# The editor's display conversion of a 20 MB GBK text (the characters and the position map the
# window's editor is given) next to iconv converting the same file from GB18030 to UTF-16.
# Usage: bench/editor.sh [BUILD_DIR]   (default build/bench, configured here if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
if [ ! -x "$build/bench/bench_editor" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
fi
cmake --build "$build" --target bench_editor >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# About 20 MB of chapter text with CR LF line ends.
line='　　他抬头望了望天色，说道：“走吧，天色已晚，路还很长。”众人默默地跟在后面，一路无话。Chapter 12'
{ for _ in $(seq 1 200); do printf '%s\r\n' "$line"; done; } | iconv -f UTF-8 -t GBK > "$work/block.txt"
for _ in $(seq 1 $(( (20 << 20) / $(stat -c %s "$work/block.txt") + 1 ))); do cat "$work/block.txt"; done > "$work/big.txt"
size=$(( $(stat -c %s "$work/big.txt") >> 20 ))

runs=3
best_ms() { # command...
  local best=999999999 s e t
  for _ in $(seq $runs); do
    s=$(date +%s%N); "$@"; e=$(date +%s%N)
    t=$(( (e - s) / 1000000 )); [ $t -lt $best ] && best=$t
  done
  echo $best
}
theirs_convert() { iconv -f GB18030 -t UTF-16LE "$work/big.txt" > "$work/big.u16"; }
theirs=$(best_ms theirs_convert)
ours=$(QUORVEL_EDITOR_TEXT="$work/big.txt" "$build/bench/bench_editor" --benchmark_filter=BM_DisplayMap20MB \
  --benchmark_repetitions=$runs --benchmark_format=csv 2>/dev/null \
  | awk -F, '/BM_DisplayMap20MB/ && !/_mean|_median|_stddev|_cv/ {v=$3+0; if (min==""||v<min) min=v} END {printf "%d", min}')
ratio=$(awk -v a="$theirs" -v b="$ours" 'BEGIN{printf "%.1f", (b>0?a/b:0)}')
echo "${size} MB of GBK text"
echo "iconv to UTF-16: ${theirs} ms   ours (display text and position map): ${ours} ms   iconv/ours: ${ratio}"
