#!/usr/bin/env bash
# Deleting to the desktop trash against the tools a user would otherwise run, on the same trees:
#   a folder of 100,000 files with the folder tree's Delete key, against one `mv` of it (and
#   `rm -r` for scale); goal: at most 2x the mv;
#   100,000 listed files with "删除文件ctr+del", against `gio trash` on them; goal: at most 1.5x.
# Usage: bench/trash_vs_tools.sh [BUILD_DIR] [FILES]   (default build/bench, 100000 files)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
files="${2:-100000}"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install libglib2.0-bin
if [ ! -x "$build/bench/bench_trash" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
fi
cmake --build "$build" --target bench_trash >/dev/null

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
# A fresh trash on the trees' own file system, for every tool alike.
export XDG_DATA_HOME="$tree/data"
mkdir -p "$tree/big" "$tree/listed" "$XDG_DATA_HOME"
make_files() {  # folder: $files chapter files with Chinese names, 1,000 a volume
  local vols=$(( (files + 999) / 1000 )) a
  (cd "$1" && for a in $(seq 0 $((vols - 1))); do
     seq -f "第${a}卷%g章.txt" 1 $(( files - a * 1000 < 1000 ? files - a * 1000 : 1000 )) | xargs touch
   done)
}
make_files "$tree/big"
make_files "$tree/listed"
# What gio trash took back into the folder (a fresh trash: the names there are the files' own).
# The info files are set aside, not deleted: on ext4, files made soon after many deletions cost
# far more, and every tool here makes one per item; so rm -r runs last.
put_back() {
  find "$XDG_DATA_HOME/Trash/files" -mindepth 1 -maxdepth 1 -print0 | xargs -0 -r mv -t "$tree/listed"
  mv "$XDG_DATA_HOME/Trash/info" "$XDG_DATA_HOME/Trash/info.$RANDOM$RANDOM"
}
ms() { echo $(( ($2 - $1) / 1000000 )); }
runs=5

best_mv=999999
for _ in $(seq $runs); do
  s=$(date +%s%N); mv "$tree/big" "$tree/big.moved"; e=$(date +%s%N)
  mv "$tree/big.moved" "$tree/big"
  t=$(ms "$s" "$e"); [ "$t" -lt "$best_mv" ] && best_mv=$t
done

bench_min() {
  QUORVEL_TREE="$tree" "$build/bench/bench_trash" --benchmark_filter="$1" --benchmark_repetitions="$2" \
    --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="$1" '$0 ~ name && !/_mean|_median|_stddev|_cv/ {v=$3+0; if (min==""||v<min) min=v} END {printf "%.2f", min}'
}
folder=$(bench_min BM_TrashFolder $runs)

listed=$(bench_min BM_TrashListed 3)
best_gio=999999
for _ in 1 2; do
  s=$(date +%s%N)
  (cd "$tree/listed" && printf '%s\0' * | xargs -0 gio trash)
  e=$(date +%s%N)
  t=$(ms "$s" "$e"); [ "$t" -lt "$best_gio" ] && best_gio=$t
  put_back
done

# The same tree as hard links, for rm -r to take
cp -al "$tree/big" "$tree/doomed"
s=$(date +%s%N); rm -r "$tree/doomed"; e=$(date +%s%N)
rm_ms=$(ms "$s" "$e")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", (b>0?a/b:0)}'; }
echo "folder of $files files:  trash ${folder} ms   mv ${best_mv} ms   rm -r ${rm_ms} ms   ratio to mv: $(ratio "$folder" "$best_mv")  (goal: at most 2)"
echo "$files listed files:  trash ${listed} ms   gio trash ${best_gio} ms   ratio: $(ratio "$listed" "$best_gio")  (goal: at most 1.5)"
