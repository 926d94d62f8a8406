#!/usr/bin/env bash
# The batch rename with journals that record the steps as they run (their intents made durable
# block by block, with each item's identity) against the program before them: the last commit
# without the journal companions, built here in a separate folder. Both timed as whole
# processes: quorvel-batch starting, browsing the folder, rewriting the names with the name
# fields, renaming with its journal, refreshing the lists and closing. Names in ASCII
# (f1.txt <-> g1.txt) and in Chinese (第1章.txt <-> 第1回.txt); every round runs both sides once,
# in alternating order, each taking the folder from one form to the other; the medians of the
# rounds are compared.
# Usage: bench/rename_journal_vs_before.sh [BUILD_DIR] [RUNS] [SIZE...]
#        (default build/bench, configured here if missing; 5 runs; 10000 100000 files)
#        BEFORE=REV names the commit to compare with.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
shift $(($# > 2 ? 2 : $#))
if [ $# -gt 0 ]; then sizes=("$@"); else sizes=(10000 100000); fi
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch

# The program before: the parent of the commit that brought the journal companions.
before="${BEFORE:-$(git -C "$here" log --diff-filter=A --format=%H -- src/engine/undo/step_journal.cpp | tail -1)^}"
before="$(git -C "$here" rev-parse --short "$before")"
old="$build-before-$before"
if [ ! -x "$old/build/quorvel-batch" ]; then
  rm -rf "$old"
  mkdir -p "$old/src"
  git -C "$here" archive "$before" | tar -x -C "$old/src"
  log="$(mktemp)"
  if ! { cmake -S "$old/src" -B "$old/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_GUI=OFF -DQUORVEL_TESTS=OFF &&
         cmake --build "$old/build" --target quorvel-batch; } >"$log" 2>&1; then
    cat "$log" >&2; rm -f "$log"; echo "bench: cannot build $before" >&2; exit 1
  fi
  rm -f "$log"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

journals() { rm -rf "$1/home/改名日记"; mkdir -p "$1/home/改名日记"; }
prepare() { journals "$work/$1"; }
timed() {  # side form
  if [ "$1" = now ]; then run_batch "$build" "$work/now" "$work/to-$2.qb"; else run_batch "$old/build" "$work/old" "$work/to-$2.qb"; fi
}

printf '%s against %s: wall-clock medians of %d interleaved runs of whole processes\n' "${WHAT:-batch rename with step journals}" "$before" "$runs"
printf '%9s  %-7s %10s %10s %7s\n' files names "now ms" "before ms" ratio
for n in "${sizes[@]}"; do
  for kind in ascii chinese; do
    dir="$work/files"
    rm -rf "$dir" "$work/now" "$work/old"
    batch_work "$work/now"
    batch_work "$work/old"
    make_files "$dir" "$(rename_pattern $kind a)" "$n"
    for to in a b; do rename_recipe "$dir" $kind $to >"$work/to-$to.qb"; done
    # One untimed round of each: caches warm, tool.ini as a user's after such a run.
    run_batch "$build" "$work/now" "$work/to-b.qb"
    [ "$(count_named "$dir" "$(rename_regex $kind b)")" -eq "$n" ] || { echo "bench: renamed too few files" >&2; exit 1; }
    [ "$(find "$work/now/home/改名日记" -name 'ren*.ini' -exec cat {} + | grep -c '=')" -eq "$n" ] ||
      { echo "bench: the rename journal does not hold every step" >&2; exit 1; }
    run_batch "$old/build" "$work/old" "$work/to-a.qb"
    [ "$(count_named "$dir" "$(rename_regex $kind a)")" -eq "$n" ] || { echo "bench: the program before renamed too few files" >&2; exit 1; }
    rename_rounds "$runs" "$dir" $kind "$n" now old prepare timed
    o=$(median "${first_ms[@]}") p=$(median "${second_ms[@]}")
    printf '%9d  %-7s %10s %10s %7s\n' "$n" $kind "$o" "$p" "$(ratio "$o" "$p")"
  done
done
echo "(ratio: now / before; goal: at most 1.05)"
