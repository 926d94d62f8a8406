#!/usr/bin/env bash
# The file name encoding GBK->UTF-8 of 100,000 files in one folder against convmv --notest doing
# the same conversion on the same tree, both timed as whole processes: quorvel-batch starting,
# browsing the folder, converting (journal and refresh included) and closing, against convmv.
# Each run converts back (untimed) so every run starts from GBK names. Interleaved rounds in
# alternating order; wall-clock medians.
# Usage: bench/names_vs_convmv.sh [BUILD_DIR] [RUNS]   (default build/bench, configured here if missing; 5 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
command -v convmv >/dev/null 2>&1 || quorvel_install convmv
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree" box="$work/batch"
batch_work "$box"
mkdir -p "$tree"
n=${QUORVEL_BENCH_FILES:-100000}
# 第N章.txt with GBK bytes: \xb5\xda N \xd5\xc2 .txt
(cd "$tree" && seq 1 "$n" | awk '{printf "\xb5\xda%d\xd5\xc2.txt\n", $1}' | xargs -d '\n' touch)
printf 'browse "%s"\nrun NameGbkToUtf8Click\nexpect error null\n' "$tree" >"$work/to-utf8.qb"
printf 'browse "%s"\nrun NameUtf8ToGbkClick\nexpect error null\n' "$tree" >"$work/to-gbk.qb"
all_gbk() { [ "$(ls -f "$tree" | LC_ALL=C grep -c $'^\xb5\xda[0-9]*\xd5\xc2\\.txt$')" -eq "$n" ]; }
convmv_to() { convmv --notest -f "$1" -t "$2" -r "$tree" >/dev/null 2>&1; }
ours=() theirs=()
for r in $(seq "$runs"); do
  for side in $( ((r % 2)) && echo "ours convmv" || echo "convmv ours"); do
    bench_settle
    if [ $side = ours ]; then
      bench_time t run_batch "$build" "$box" "$work/to-utf8.qb"
      ours+=("$t")
    else
      bench_time t convmv_to gbk utf8
      theirs+=("$t")
    fi
    convmv_to utf8 gbk
    all_gbk || { echo "bench: files were lost or left in UTF-8 after $side" >&2; exit 1; }
  done
done
o=$(median "${ours[@]}") c=$(median "${theirs[@]}")
echo "$n files, wall-clock medians of $runs interleaved runs of whole processes:"
echo "convmv --notest: ${c} ms   quorvel-batch GBK->UTF-8: ${o} ms   ratio: $(ratio "$o" "$c")  (goal: at most 1.0)"
