#!/usr/bin/env bash
# Moving every file of a folder into another folder, both sides timed as whole processes:
# quorvel-batch starting, browsing the folder, moving the listed files with the move journal
# ("框内文件" / "移动"), refreshing and closing (tool.ini written), against find listing the
# folder and xargs handing the names to `mv -t`. Chinese chapter names (第1卷1章.txt ...).
# Every round runs both sides once, in alternating order, each moving the files from whichever
# folder holds them into the other; the medians of the rounds are compared.
# Usage: bench/moves_vs_mv.sh [BUILD_DIR] [RUNS] [SIZE...]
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

recipe() {  # from to -> the script moving the files of from into to
  printf 'browse "%s"\nfile "%s/选择保存路径"\nrun N38Click\nexpect error null\n' "$1" "$2"
}
mv_all() { find "$1" -mindepth 1 -maxdepth 1 -type f -print0 | xargs -0 -r mv -t "$2"; }
journals() { rm -rf "$1/home/移动日记"; mkdir -p "$1/home/移动日记"; }

printf 'move of the listed files with journal against mv -t: wall-clock medians of %d interleaved runs of whole processes\n' "$runs"
printf '%9s %10s %10s %7s\n' files "ours ms" "mv ms" ratio
for n in "${sizes[@]}"; do
  a="$work/a" b="$work/b" box="$work/batch"
  rm -rf "$a" "$b" "$box"
  batch_work "$box"
  mkdir -p "$a" "$b"
  # 第1卷1章.txt ... in volumes of 1,000 chapters
  (cd "$a" && awk -v n="$n" 'BEGIN { for (i = 0; i < n; ++i) printf "第%d卷%d章.txt\n", i / 1000 + 1, i % 1000 + 1 }' |
    xargs -d '\n' touch)
  recipe "$a" "$b" >"$work/a-to-b.qb"
  recipe "$b" "$a" >"$work/b-to-a.qb"
  # One untimed round: caches warm, tool.ini as a user's after such a run, the journal checked.
  run_batch "$build" "$box" "$work/a-to-b.qb"
  [ "$(count_named "$b" .)" -eq "$n" ] || { echo "bench: quorvel-batch moved too few files" >&2; exit 1; }
  [ "$(find "$box/home/移动日记" -name 'fd*.ini' -exec cat {} + | grep -c '=')" -eq "$n" ] ||
    { echo "bench: the move journal does not hold every file" >&2; exit 1; }
  mv_all "$b" "$a"
  ours=() theirs=() at=a
  for r in $(seq "$runs"); do
    for side in $( ((r % 2)) && echo "ours mv" || echo "mv ours"); do
      to=$([ $at = a ] && echo b || echo a)
      journals "$box"
      bench_settle
      if [ $side = ours ]; then
        bench_time t run_batch "$build" "$box" "$work/$at-to-$to.qb"
        ours+=("$t")
      else
        bench_time t mv_all "$work/$at" "$work/$to"
        theirs+=("$t")
      fi
      at=$to
      [ "$(count_named "$work/$at" .)" -eq "$n" ] || { echo "bench: $side left files behind" >&2; exit 1; }
    done
  done
  o=$(median "${ours[@]}") m=$(median "${theirs[@]}")
  printf '%9d %10s %10s %7s\n' "$n" "$o" "$m" "$(ratio "$o" "$m")"
done
echo "(ratio: ours / mv -t; goal: at most 1.2)"
