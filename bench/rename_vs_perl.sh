#!/usr/bin/env bash
# The batch rename of a whole folder against perl rename (Debian's file-rename), both timed as
# whole processes: quorvel-batch starting, browsing the folder, rewriting the names with the
# name fields, renaming with its journal, refreshing the lists and closing (tool.ini written);
# file-rename reading the folder's names from `ls -U` and renaming them by a pattern.
# Names in ASCII (f1.txt <-> g1.txt) and in Chinese (第1章.txt <-> 第1回.txt), at each size.
# Every round runs both sides once, in alternating order and direction, so both meet the same
# load and the same names; the medians of the rounds are compared. The maximum resident size of
# each side (GNU time's, of the renaming process) comes from one more round, untimed.
# Usage: bench/rename_vs_perl.sh [BUILD_DIR] [RUNS] [SIZE...]
#        (default build/bench, configured here if missing; 5 runs; 10000 100000 300000 files)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install rename python3 time
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
shift $(($# > 2 ? 2 : $#))
if [ $# -gt 0 ]; then sizes=("$@"); else sizes=(10000 100000 300000); fi
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

perl_expr() {  # kind to -> the file-rename expression taking the names to that form
  case "$1$2" in
    asciib) echo 's/^f(\d+)\.txt$/g$1.txt/' ;; asciia) echo 's/^g(\d+)\.txt$/f$1.txt/' ;;
    chineseb) echo 's/^第(\d+)章\.txt$/第$1回.txt/' ;; chinesea) echo 's/^第(\d+)回\.txt$/第$1章.txt/' ;;
  esac
}
perl_rename() { (cd "$1" && ls -U | file-rename "$2"); }
journals() { rm -rf "$1/home/改名日记"; mkdir -p "$1/home/改名日记"; }
# One run of a side under GNU time: the maximum resident size in MB.
rss_mb() {  # side form
  local kb="$work/rss"
  if [ "$1" = ours ]; then
    XDG_DATA_HOME="$box/data" XDG_RUNTIME_DIR="$box/run" /usr/bin/time -f %M -o "$kb" \
      "$build/quorvel-batch" --home "$box/home" --config "$box/config" --start "$box/start" "$work/to-$2.qb" >/dev/null
  else
    (cd "$dir" && ls -U | /usr/bin/time -f %M -o "$kb" file-rename "${perl_to[$2]}")
  fi
  awk '{ printf "%.1f", $1 / 1024 }' "$kb"
}
declare -A perl_to
prepare() { journals "$box"; }
timed() {  # side form
  if [ "$1" = ours ]; then run_batch "$build" "$box" "$work/to-$2.qb"; else perl_rename "$dir" "${perl_to[$2]}"; fi
}

printf 'batch rename with journal against perl rename: wall-clock medians of %d interleaved runs of whole processes\n' "$runs"
printf '%9s  %-7s %10s %10s %7s %9s %9s %7s\n' files names "ours ms" "perl ms" ratio "ours MB" "perl MB" ratio
for n in "${sizes[@]}"; do
  for kind in ascii chinese; do
    dir="$work/files" box="$work/batch"
    rm -rf "$dir" "$box"
    batch_work "$box"
    make_files "$dir" "$(rename_pattern $kind a)" "$n"
    for to in a b; do rename_recipe "$dir" $kind $to >"$work/to-$to.qb"; done
    # One untimed round: caches warm, tool.ini as a user's after such a run; the journal and
    # the result are checked here, once.
    run_batch "$build" "$box" "$work/to-b.qb"
    [ "$(count_named "$dir" "$(rename_regex $kind b)")" -eq "$n" ] || { echo "bench: quorvel-batch renamed too few files" >&2; exit 1; }
    [ "$(find "$box/home/改名日记" -name 'ren*.ini' -exec cat {} + | grep -c '=')" -eq "$n" ] ||
      { echo "bench: the rename journal does not hold every pair" >&2; exit 1; }
    perl_rename "$dir" "$(perl_expr $kind a)"
    [ "$(count_named "$dir" "$(rename_regex $kind a)")" -eq "$n" ] || { echo "bench: perl rename renamed too few files" >&2; exit 1; }
    perl_to=([a]="$(perl_expr $kind a)" [b]="$(perl_expr $kind b)")
    rename_rounds "$runs" "$dir" $kind "$n" ours perl prepare timed
    o=$(median "${first_ms[@]}") p=$(median "${second_ms[@]}")
    # The rounds end in form a: ours to b, perl back to a, each measured once.
    journals "$box"
    om=$(rss_mb ours b)
    pm=$(rss_mb perl a)
    [ "$(count_named "$dir" "$(rename_regex $kind a)")" -eq "$n" ] || { echo "bench: the memory round left files unrenamed" >&2; exit 1; }
    printf '%9d  %-7s %10s %10s %7s %9s %9s %7s\n' "$n" $kind "$o" "$p" "$(ratio "$o" "$p")" "$om" "$pm" "$(ratio "$om" "$pm")"
  done
done
echo "(ratios: ours / perl rename; goals: time at most 1.0, maximum resident size at most 2.0)"
