#!/usr/bin/env bash
# Deleting to the desktop trash against the tools a user would otherwise run, on the same trees,
# every side timed as a whole process:
#   a folder of 100,000 files with the folder tree's Delete key (quorvel-batch starting, browsing
#   the folder as the user does before pressing the key, trashing it and closing), against
#   `gio trash` of the folder and one `mv` of it (and `rm -r` for scale); goal: the trashing, less
#   the same run without the key (browsing the folder alone), at most 2x the mv;
#   100,000 listed files with "删除文件ctr+del" (starting, browsing, all of ListBox1 selected,
#   trashing, closing), against `gio trash` on the folder's files; goal: at most 1.5x.
# Interleaved rounds; wall-clock medians.
# Usage: bench/trash_vs_tools.sh [BUILD_DIR] [FILES] [RUNS]   (default build/bench, 100000 files, 5 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install libglib2.0-bin
build="$(bench_dir "${1:-$here/build/bench}")"
files="${2:-100000}"
runs="${3:-5}"
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
# quorvel-batch's folders under the tree, so that its trash ($XDG_DATA_HOME/Trash) is a fresh
# one on the trees' own file system, the same one gio uses.
batch_work "$tree"
export XDG_DATA_HOME="$tree/data"
mkdir -p "$tree/big" "$tree/listed"
make_files() {  # folder: $files chapter files with Chinese names, 1,000 a volume
  (cd "$1" && awk -v n="$files" 'BEGIN { for (i = 0; i < n; ++i) printf "第%d卷%d章.txt\n", i / 1000, i % 1000 + 1 }' |
    xargs -d '\n' touch)
}
make_files "$tree/big"
make_files "$tree/listed"
# Everything in the trash back where it came from. The info files are set aside, not deleted: on
# ext4, files made soon after many deletions cost far more, and every tool here makes one per
# item; so rm -r runs last.
put_back() {  # folder the trashed files go back into, or "big" for the folder itself
  if [ "$1" = big ]; then
    mv "$XDG_DATA_HOME/Trash/files/big" "$tree/big"
  else
    find "$XDG_DATA_HOME/Trash/files" -mindepth 1 -maxdepth 1 -print0 | xargs -0 -r mv -t "$1"
  fi
  mv "$XDG_DATA_HOME/Trash/info" "$XDG_DATA_HOME/Trash/info.$RANDOM$RANDOM"
}
printf 'browse "%s"\nrun DirectoryListBox1KeyDown key=Delete\nexpect error null\n' "$tree/big" >"$tree/folder.qb"
# The same run without the Delete key: what browsing the folder (which the key needs) costs.
printf 'browse "%s"\nexpect error null\n' "$tree/big" >"$tree/browse.qb"
{
  printf 'browse "%s"\nselect ListBox1' "$tree/listed"
  seq 0 $((files - 1)) | tr '\n' ' ' | sed 's/^/ /'
  printf '\nrun N71Click\nexpect error null\n'
} >"$tree/listed.qb"
ours_folder() { run_batch "$build" "$tree" "$tree/folder.qb"; [ ! -e "$tree/big" ]; }
ours_browse() { run_batch "$build" "$tree" "$tree/browse.qb"; }
gio_folder() { gio trash "$tree/big"; }
mv_folder() { mv "$tree/big" "$tree/big.moved"; }
ours_listed() { run_batch "$build" "$tree" "$tree/listed.qb"; [ -z "$(ls -A "$tree/listed")" ]; }
gio_listed() { (cd "$tree/listed" && printf '%s\0' * | xargs -0 gio trash); }

of=() bf=() gf=() mf=() ol=() gl=()
for r in $(seq "$runs"); do
  sides="ours browse gio mv"
  [ $((r % 2)) = 0 ] && sides="mv gio browse ours"
  for side in $sides; do
    case $side in
      ours) bench_time t ours_folder; of+=("$t"); put_back big ;;
      browse) bench_time t ours_browse; bf+=("$t") ;;
      gio) bench_time t gio_folder; gf+=("$t"); put_back big ;;
      mv) bench_time t mv_folder; mf+=("$t"); mv "$tree/big.moved" "$tree/big" ;;
    esac
  done
done
for r in $(seq "$runs"); do
  for side in $( ((r % 2)) && echo "ours gio" || echo "gio ours"); do
    if [ $side = ours ]; then bench_time t ours_listed; ol+=("$t")
    else bench_time t gio_listed; gl+=("$t"); fi
    put_back "$tree/listed"
  done
done

# The same tree as hard links, for rm -r to take
cp -al "$tree/big" "$tree/doomed"
bench_time rm_ms rm -r "$tree/doomed"

o=$(median "${of[@]}") b=$(median "${bf[@]}") g=$(median "${gf[@]}") m=$(median "${mf[@]}")
echo "wall-clock medians of $runs interleaved runs of whole processes"
echo "folder of $files files:  trash ${o} ms (browsing it alone ${b} ms)   gio trash ${g} ms   mv ${m} ms   rm -r ${rm_ms} ms"
echo "  ratio to mv: $(ratio "$o" "$m")   without the browse: $(awk -v o="$o" -v b="$b" -v m="$m" 'BEGIN { d = o - b; if (d < 0) d = 0; printf "%.1f ms, %.2f", d, (m > 0 ? d / m : 0) }') (goal: at most 2)   ratio to gio trash: $(ratio "$o" "$g")"
o=$(median "${ol[@]}") g=$(median "${gl[@]}")
echo "$files listed files:  trash ${o} ms   gio trash ${g} ms   ratio: $(ratio "$o" "$g")  (goal: at most 1.5)"
