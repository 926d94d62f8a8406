#!/usr/bin/env bash
# The HTML conversion of 1,000 pages in place without and with the rewrite journal: medians of
# interleaved runs, printed as a ratio (goal: the journal costs at most 5%).
# Usage: bench/rewrite_journal.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
runs="${2:-5}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
cmake --build "$build" --target bench_rewrite_journal >/dev/null
plain=() journal=()
for _ in $(seq "$runs"); do
  for arg in 0 1; do
    ms=$("$build/bench/bench_rewrite_journal" --benchmark_filter="BM_ConvertPagesInPlace/$arg/" --benchmark_format=csv 2>/dev/null |
      tr -d '"' | awk -F, '/BM_ConvertPagesInPlace/ {print $3}')
    if [ "$arg" = 0 ]; then plain+=("$ms"); else journal+=("$ms"); fi
  done
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
p=$(median "${plain[@]}") j=$(median "${journal[@]}")
echo "1,000 pages in place: direct ${p} ms, with the rewrite journal ${j} ms, ratio $(awk -v a="$j" -v b="$p" 'BEGIN{printf "%.3f", a/b}') (goal: at most 1.05)"
