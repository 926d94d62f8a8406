#!/usr/bin/env bash
# Merging 3,000 GBK text files (about 300 MB) into one with the merge button, against cat of the
# same files into one file; then the split of a 25, 50 and 100 MB text into 5,000 files.
# Usage: bench/merge_vs_cat.sh [BUILD_DIR]   (default build/bench, configured here if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
if [ ! -x "$build/bench/bench_merge" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
fi
cmake --build "$build" --target bench_merge >/dev/null
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src"
# 3,000 chapter files of about 100 KB of GBK text each
python3 - "$tree/src" <<'PY'
import os, sys
base = ("　　天下大势，分久必合，合久必分。周末七国分争，并入于秦。" * 60 + "\r\n").encode("gbk")
body = base * max(1, 100_000 // len(base))
for i in range(3000):
    with open(os.path.join(sys.argv[1], "%04d.txt" % i), "wb") as f:
        f.write(("第%d章\r\n" % (i + 1)).encode("gbk") + body)
PY
runs=7
cat "$tree"/src/* > /dev/null   # the same warm cache for both
# Rounds of one cat and one merge each, the best of each kept: a machine busy with other work
# slows both alike.
gnu=999999 ours=999999
for _ in $(seq $runs); do
  rm -f "$tree/cat.txt"
  s=$(date +%s%N)
  cat "$tree"/src/* > "$tree/cat.txt"
  e=$(date +%s%N)
  t=$(( (e - s) / 1000000 )); [ $t -lt $gnu ] && gnu=$t
  rm -f "$tree/cat.txt"
  t=$(QUORVEL_TREE="$tree" "$build/bench/bench_merge" --benchmark_filter=BM_MergeListed --benchmark_format=csv 2>/dev/null \
    | awk -F, '/BM_MergeListed/ {printf "%d", $3 + 0}')
  [ "$t" -lt $ours ] && ours=$t
done
echo "cat: ${gnu} ms   merge of 3,000 listed files ($(du -sm "$tree/src" | cut -f1) MB): ${ours} ms   ratio: $(awk -v a="$ours" -v b="$gnu" 'BEGIN{printf "%.2f", (b>0?a/b:0)}')  (goal: at most 1.2)"
rm -rf "$tree/src"
# The split: time per MB should stay the same from 25 to 100 MB. The pieces go to memory
# (/dev/shm) when it is there, so the time is the split's and not the disk's.
split_tmp=/tmp; [ -d /dev/shm ] && [ -w /dev/shm ] && split_tmp=/dev/shm
TMPDIR="$split_tmp" "$build/bench/bench_merge" --benchmark_filter='BM_(CutAtHeadings|SplitByHeadings)' --benchmark_format=csv 2>/dev/null \
  | awk -F, '/BM_/ {gsub(/"/, "", $1); split($1, p, "/"); ms=$3+0; printf "%-22s %4d MB: %8.1f ms  %6.2f ms/MB\n", p[1], p[2], ms, ms / p[2]}'
