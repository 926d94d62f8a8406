#!/usr/bin/env bash
# FindInTree (the file find by extension) against GNU find on a tree of 100,000 files.
# Usage: bench/find_vs_gnu.sh [BUILD_DIR]   (default build/bench, configured here if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
if [ ! -x "$build/bench/bench_find_tree" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
  cmake --build "$build" --target bench_find_tree >/dev/null
fi
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
# 100 folders of 10 sub-folders of 100 files, half .txt, with Chinese names
for a in $(seq 1 100); do
  for b in $(seq 1 10); do
    d="$tree/卷$a/第$b章"
    mkdir -p "$d"
    (cd "$d" && touch $(seq -f '%g.txt' 1 50) $(seq -f '%g.htm' 51 100))
  done
done
runs=5
find_ms() {
  local best=999999 s e t
  for _ in $(seq $runs); do
    s=$(date +%s%N); find "$tree" -iname '*.txt' >/dev/null; e=$(date +%s%N)
    t=$(( (e - s) / 1000000 )); [ $t -lt $best ] && best=$t
  done
  echo $best
}
gnu=$(find_ms)
ours=$(QUORVEL_TREE="$tree" "$build/bench/bench_find_tree" --benchmark_repetitions=$runs --benchmark_format=csv 2>/dev/null \
  | awk -F, '/BM_FindInTree/ && !/_mean|_median|_stddev|_cv/ {v=$3+0; if (min==""||v<min) min=v} END {printf "%d", min}')
echo "GNU find: ${gnu} ms   FindInTree: ${ours} ms   ratio: $(awk -v a="$ours" -v b="$gnu" 'BEGIN{printf "%.2f", (b>0?a/b:0)}')  (goal: at most 1.5)"
