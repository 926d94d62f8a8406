#!/usr/bin/env bash
# BatchRename of 100,000 files in one folder (journal and refresh included) against perl rename
# doing the same renames; the restore of the batch's journal is timed too.
# Usage: bench/rename_vs_perl.sh [BUILD_DIR]   (default build/bench, configured here if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
if ! command -v file-rename >/dev/null 2>&1; then
  echo "installing perl rename (Debian package rename)" >&2
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y rename >/dev/null; else sudo apt-get install -y rename >/dev/null; fi
fi
if [ ! -x "$build/bench/bench_rename" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
fi
cmake --build "$build" --target bench_rename >/dev/null
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
n=100000
(cd "$tree" && seq -f 'f%g.txt' 1 $n | xargs touch)
runs=5
# perl rename: f1.txt -> 第1章.txt (timed) and back, the names given on standard input
perl_once() {
  local s e
  s=$(date +%s%N)
  (cd "$tree" && ls -f | grep '^f' | file-rename 's/^f(\d+)\.txt$/第$1章.txt/')
  e=$(date +%s%N)
  (cd "$tree" && ls -f | grep '^第' | file-rename 's/^第(\d+)章\.txt$/f$1.txt/')
  echo $(( (e - s) / 1000000 ))
}
ours_once() {  # one run of one benchmark, in ms
  QUORVEL_TREE="$tree" "$build/bench/bench_rename" --benchmark_filter="$1" --benchmark_format=csv 2>/dev/null \
    | awk -F, -v b="$1" '$1 ~ b {printf "%d", $3+0}'
}
min() { [ -z "$1" ] || [ "$2" -lt "$1" ] && echo "$2" || echo "$1"; }
perl="" batch="" restore=""
# Interleaved, so that both sides meet the same load on a shared machine; the best run counts.
for _ in $(seq $runs); do
  perl=$(min "$perl" "$(perl_once)")
  batch=$(min "$batch" "$(ours_once BM_BatchRename)")
  restore=$(min "$restore" "$(ours_once BM_RestoreJournal)")
  # bring the folder back to f*.txt for the next perl run
  (cd "$tree" && ls -f | grep '^第' | file-rename 's/^第(\d+)章\.txt$/f$1.txt/')
done
# Every file is still there, under one of its two names
[ "$(ls -f "$tree" | grep -c -e '^f[0-9]*\.txt$' -e '^第[0-9]*章\.txt$')" -eq $n ] || { echo "files were lost" >&2; exit 1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", (b>0?a/b:0)}'; }
echo "perl rename: ${perl} ms   BatchRename: ${batch} ms   ratio: $(ratio "$batch" "$perl")  (goal: at most 1.0)"
echo "restore of its journal: ${restore} ms   ratio to perl rename: $(ratio "$restore" "$perl")"
