#!/usr/bin/env bash
# Browsing a folder into the four working lists against `find DIR -maxdepth 1`, both timed as
# whole processes: quorvel-batch starting (in an empty folder), browsing the folder as a click in
# the folder tree does, and closing (tool.ini written with the text list's paths), against find
# listing the folder. Chinese chapter names (第1章.txt ...). Interleaved rounds in alternating
# order; the medians are compared, and the cost per file shows whether it grows with the size.
# Usage: bench/browse_vs_find.sh [BUILD_DIR] [RUNS] [SIZE...]
#        (default build/bench, configured here if missing; 5 runs; 10000 100000 300000 files)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install python3
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
shift $(($# > 2 ? 2 : $#))
if [ $# -gt 0 ]; then sizes=("$@"); else sizes=(10000 100000 300000); fi
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

find_all() { find "$1" -maxdepth 1 >/dev/null; }

printf 'browse against find -maxdepth 1: wall-clock medians of %d interleaved runs of whole processes\n' "$runs"
printf '%9s %10s %10s %7s %14s\n' files "ours ms" "find ms" ratio "ours µs/file"
for n in "${sizes[@]}"; do
  dir="$work/files" box="$work/batch"
  rm -rf "$dir" "$box"
  batch_work "$box"
  make_files "$dir" '第%.0f章.txt' "$n"
  printf 'browse "%s"\nexpect index ListBox4 0\nexpect error null\n' "$dir" >"$work/browse.qb"
  # One untimed round: caches warm, tool.ini as a user's after such a run, the lists checked.
  run_batch "$build" "$box" "$work/browse.qb"
  printf 'browse "%s"\nrun ListBox1DblClick\nprint ListBox3\n' "$dir" |
    XDG_DATA_HOME="$box/data" XDG_RUNTIME_DIR="$box/run" "$build/quorvel-batch" --home "$box/home" \
      --config "$box/config" --start "$box/start" - | grep -o '"txt"' | wc -l | grep -qx "$n" ||
    { echo "bench: the lists do not hold every file" >&2; exit 1; }
  ours=() theirs=()
  for r in $(seq "$runs"); do
    for side in $( ((r % 2)) && echo "ours find" || echo "find ours"); do
      bench_settle
      if [ $side = ours ]; then
        bench_time t run_batch "$build" "$box" "$work/browse.qb"
        ours+=("$t")
      else
        bench_time t find_all "$dir"
        theirs+=("$t")
      fi
    done
  done
  o=$(median "${ours[@]}") f=$(median "${theirs[@]}")
  printf '%9d %10s %10s %7s %14s\n' "$n" "$o" "$f" "$(ratio "$o" "$f")" \
    "$(awk -v o="$o" -v n="$n" 'BEGIN { printf "%.2f", o * 1000 / n }')"
done
echo "(ratio: ours / find; goal: at most 2.0 at every size)"
