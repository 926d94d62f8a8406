#!/usr/bin/env bash
# Opening the history with 10,000 journals: with its index (every opening but the first; goal
# under 200 ms), with one batch new since, and the first opening that reads every journal.
# Medians of interleaved runs.
# Usage: bench/history.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
bench_build "$build" -DQUORVEL_GUI=OFF -- bench_history
indexed=() first=() one=()
for r in $(seq "$runs"); do
  indexed+=("$(gbench_ms "$build/bench/bench_history" "BM_OpenHistory/0/")")
  one+=("$(gbench_ms "$build/bench/bench_history" "BM_OpenHistory/2/")")
  first+=("$(gbench_ms "$build/bench/bench_history" "BM_OpenHistory/1/")")
done
i=$(median "${indexed[@]}")
echo "history of 10,000 journals: with its index ${i} ms (goal: under 200 ms), one batch new $(median "${one[@]}") ms," \
  "first opening $(median "${first[@]}") ms"
awk -v i="$i" 'BEGIN { exit !(i < 200) }' || { echo "bench: over the goal" >&2; exit 1; }
