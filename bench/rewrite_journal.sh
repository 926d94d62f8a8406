#!/usr/bin/env bash
# The HTML conversion of 1,000 pages in place without and with the rewrite journal: medians of
# interleaved runs, printed as a ratio (goal: the journal costs at most 5%).
# Usage: bench/rewrite_journal.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
bench_build "$build" -DQUORVEL_GUI=OFF -- bench_rewrite_journal
plain=() journal=()
for r in $(seq "$runs"); do
  for arg in $( ((r % 2)) && echo "0 1" || echo "1 0"); do
    ms=$(gbench_ms "$build/bench/bench_rewrite_journal" "BM_ConvertPagesInPlace/$arg/")
    if [ "$arg" = 0 ]; then plain+=("$ms"); else journal+=("$ms"); fi
  done
done
p=$(median "${plain[@]}") j=$(median "${journal[@]}")
echo "1,000 pages in place: direct ${p} ms, with the rewrite journal ${j} ms, ratio $(awk -v a="$j" -v b="$p" 'BEGIN{printf "%.3f", a/b}') (goal: at most 1.05)"
