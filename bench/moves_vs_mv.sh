#!/usr/bin/env bash
# Moving 100,000 listed files into another folder (the move journal included) against mv.
# Usage: bench/moves_vs_mv.sh [BUILD_DIR]   (default build/bench, configured here if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
if [ ! -x "$build/bench/bench_moves" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
fi
cmake --build "$build" --target bench_moves >/dev/null
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src" "$tree/dst"
# 100,000 chapter files with Chinese names
(cd "$tree/src" && for a in $(seq 0 99); do touch $(seq -f "第${a}卷%g章.txt" 1 1000); done)
runs=5
# mv with every name on its command lines, in as few runs as the argument limit allows
mv_ms() {
  local best=999999 s e t from=src to=dst
  for _ in $(seq $runs); do
    s=$(date +%s%N)
    (cd "$tree/$from" && printf '%s\0' * | xargs -0 mv -t "../$to")
    e=$(date +%s%N)
    t=$(( (e - s) / 1000000 )); [ $t -lt $best ] && best=$t
    local x=$from; from=$to; to=$x
  done
  # the files end in src again for the program's runs
  if [ -n "$(ls -A "$tree/dst")" ]; then (cd "$tree/dst" && printf '%s\0' * | xargs -0 mv -t ../src); fi
  echo $best
}
gnu=$(mv_ms)
ours=$(QUORVEL_TREE="$tree" "$build/bench/bench_moves" --benchmark_repetitions=$runs --benchmark_format=csv 2>/dev/null \
  | awk -F, '/BM_MoveListed/ && !/_mean|_median|_stddev|_cv/ {v=$3+0; if (min==""||v<min) min=v} END {printf "%d", min}')
echo "mv: ${gnu} ms   move of the listed files: ${ours} ms   ratio: $(awk -v a="$ours" -v b="$gnu" 'BEGIN{printf "%.2f", (b>0?a/b:0)}')  (goal: at most 1.5)"
