#!/usr/bin/env bash
# The file find by extension ("文件F1" answered with .txt) on a tree of 100,000 files against
# GNU find, both timed as whole processes: quorvel-batch starting, browsing the tree's top
# folder, finding and closing, against `find TREE -iname '*.txt'`. Interleaved rounds in
# alternating order; the medians are compared.
# Usage: bench/find_vs_gnu.sh [BUILD_DIR] [RUNS]   (default build/bench, configured here if missing; 5 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree" box="$work/batch"
batch_work "$box"
# 100 folders of 10 sub-folders of 100 files, half .txt, with Chinese names
for a in $(seq 1 100); do
  for b in $(seq 1 10); do
    d="$tree/卷$a/第$b章"
    mkdir -p "$d"
    (cd "$d" && touch $(seq -f '%g.txt' 1 50) $(seq -f '%g.htm' 51 100))
  done
done
printf 'browse "%s"\nanswer .txt\nrun N32Click\nexpect error null\n' "$tree" >"$work/find.qb"
# Untimed: caches warm, and every .txt file found once.
found=$( (cat "$work/find.qb"; echo "print ListBox1") |
  XDG_DATA_HOME="$box/data" XDG_RUNTIME_DIR="$box/run" "$build/quorvel-batch" --home "$box/home" \
    --config "$box/config" --start "$box/start" - | grep -o '\.txt"' | wc -l)
[ "$found" -eq 50000 ] || { echo "bench: the find listed $found files, not 50000" >&2; exit 1; }
gnu_find() { find "$tree" -iname '*.txt' >/dev/null; }
ours=() theirs=()
for r in $(seq "$runs"); do
  for side in $( ((r % 2)) && echo "ours gnu" || echo "gnu ours"); do
    if [ $side = ours ]; then
      bench_time t run_batch "$build" "$box" "$work/find.qb"
      ours+=("$t")
    else
      bench_time t gnu_find
      theirs+=("$t")
    fi
  done
done
o=$(median "${ours[@]}") g=$(median "${theirs[@]}")
echo "100,000 files, wall-clock medians of $runs interleaved runs of whole processes:"
echo "GNU find: ${g} ms   quorvel-batch find: ${o} ms   ratio: $(ratio "$o" "$g")  (goal: at most 1.0; load $(cut -d" " -f1-3 /proc/loadavg))"
