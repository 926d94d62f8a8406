#!/usr/bin/env bash
# The file name encoding GBK->UTF-8 of 100,000 files in one folder (journal and refresh included)
# against convmv --notest doing the same conversion on the same tree; each run converts back
# (untimed) so every run starts from GBK names.
# Usage: bench/names_vs_convmv.sh [BUILD_DIR]   (default build/bench, configured here if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
source "$here/tools/deps.sh"
command -v convmv >/dev/null 2>&1 || quorvel_install convmv
if [ ! -x "$build/bench/bench_name_encoding" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
fi
cmake --build "$build" --target bench_name_encoding >/dev/null
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
n=${QUORVEL_BENCH_FILES:-100000}
# 第N章.txt with GBK bytes: \xb5\xda N \xd5\xc2 .txt
(cd "$tree" && seq 1 $n | awk '{printf "\xb5\xda%d\xd5\xc2.txt\n", $1}' | xargs -d '\n' touch)
runs=3
convmv_once() {
  local s e
  s=$(date +%s%N)
  convmv --notest -f gbk -t utf8 -r "$tree" >/dev/null 2>&1
  e=$(date +%s%N)
  convmv --notest -f utf8 -t gbk -r "$tree" >/dev/null 2>&1
  echo $(( (e - s) / 1000000 ))
}
ours_once() {
  QUORVEL_TREE="$tree" "$build/bench/bench_name_encoding" --benchmark_filter="$1" --benchmark_format=csv 2>/dev/null \
    | awk -F, -v b="$1" '$1 ~ b {printf "%d", $3+0}'
}
min() { [ -z "$1" ] || [ "$2" -lt "$1" ] && echo "$2" || echo "$1"; }
convmv="" ours=""
# Interleaved, so that both sides meet the same load on a shared machine; the best run counts.
for _ in $(seq $runs); do
  convmv=$(min "$convmv" "$(convmv_once)")
  ours=$(min "$ours" "$(ours_once BM_NamesGbkToUtf8)")
done
# Every file is still there, back under its GBK name
[ "$(ls -f "$tree" | LC_ALL=C grep -c $'^\xb5\xda[0-9]*\xd5\xc2\\.txt$')" -eq $n ] || { echo "files were lost or left in UTF-8" >&2; exit 1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", (b>0?a/b:0)}'; }
echo "convmv --notest: ${convmv} ms   GBK->UTF-8: ${ours} ms   ratio: $(ratio "$ours" "$convmv")  (goal: at most 1.0)"
