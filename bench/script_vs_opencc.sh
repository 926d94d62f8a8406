#!/usr/bin/env bash
# 繁简转换 as whole processes of quorvel-batch against the opencc command run once per file:
#  - texts: 2,000 Traditional chapters in UTF-8 (200 MB) to Simplified with the text tab's
#    繁简转换 (rewrite journal included) against `opencc -c t2s` per file writing a new file and
#    renaming it over the old (goal: at most 0.5x);
#  - names: 100,000 files with Traditional names to Simplified with the folder tree's 繁简转换,
#    and with the name panel's 繁简转换 and the batch rename (journals and refresh included),
#    against opencc per name and `mv -n` (goal: at most 0.5x). opencc per name is timed on a
#    sample of the names and scaled to all of them (it is a process per name: minutes); one
#    opencc over the whole list with perl renaming is shown beside it for reference.
# Every run gets fresh files, made outside the timing. Interleaved rounds; wall-clock medians.
# Both sides' results are compared once: the same bytes.
# Usage: bench/script_vs_opencc.sh [BUILD_DIR] [RUNS]   (default build/bench; 3 runs)
# QUORVEL_BENCH_FILES (2000), QUORVEL_BENCH_NAMES (100000), QUORVEL_BENCH_SAMPLE (2000) scale it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install opencc coreutils python3 perl
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-3}"
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch

top="$(mktemp -d)"
trap 'rm -rf "$top"' EXIT
box="$top/batch"
batch_work "$box"
files=${QUORVEL_BENCH_FILES:-2000}
names=${QUORVEL_BENCH_NAMES:-100000}
sample=${QUORVEL_BENCH_SAMPLE:-2000}
[ "$sample" -gt "$names" ] && sample=$names

# Chapters: lines of common characters with punctuation, made Traditional by opencc once.
python3 - "$top/pool.txt" <<'EOF'
import random, sys
rng = random.Random(34)
def line():
    s = "".join(bytes((rng.randint(0xB0, 0xD7), rng.randint(0xA1, 0xF9))).decode("gbk", "replace")
                for _ in range(rng.randint(20, 60)))
    return s.replace("\ufffd", "发") + rng.choice("。，！？")
with open(sys.argv[1], "w", encoding="utf-8") as f:
    for _ in range(400):
        f.write("\r\n".join(line() for _ in range(30)) + "\r\n\x1e")
EOF
opencc -c s2t -i "$top/pool.txt" -o "$top/pool-trad.txt"
python3 - "$top/pool-trad.txt" "$top/pristine/texts" "$files" "$top/pristine/names" "$names" <<'EOF'
import os, random, sys
chunks = [c for c in open(sys.argv[1], encoding="utf-8", newline="").read().split("\x1e") if c]
texts, n, folder, m = sys.argv[2], int(sys.argv[3]), sys.argv[4], int(sys.argv[5])
rng = random.Random(7)
os.makedirs(texts)
for i in range(1, n + 1):
    body = []
    size = 0
    while size < 100 * 1024:
        c = rng.choice(chunks)
        body.append(c)
        size += len(c.encode("utf-8"))
    with open(os.path.join(texts, "%d.txt" % i), "w", encoding="utf-8", newline="") as f:
        f.write("".join(body))
# Names: a Traditional phrase of a chapter, numbered so that no two become one.
os.makedirs(folder)
words = [w for c in chunks for w in c.replace("\r\n", "").split("。") if len(w) >= 6]
for i in range(1, m + 1):
    w = rng.choice(words)
    k = rng.randint(0, len(w) - 6)
    open(os.path.join(folder, "%s%d.txt" % (w[k:k + 6], i)), "w").close()
EOF
size=$(du -sm "$top/pristine/texts" | cut -f1)
fresh() { rm -rf "$top/work" "$box/home/改写日记" "$box/home/改名日记"; mkdir -p "$top/work"; cp -a "$top/pristine/$1" "$top/work/"; sync; }

printf 'browse "%s"\nanswer 1\nyes\nrun TextScriptClick\nexpect error null\n' "$top/work/texts" >"$top/texts.qb"
printf 'browse "%s"\nanswer 1\nrun ScriptRadioDblClick\nrun Button2Click\nexpect error null\n' "$top/work/names" >"$top/names.qb"
printf 'browse "%s"\nanswer 1\nrun NameScriptClick\nexpect error null\n' "$top/work/names" >"$top/menu.qb"
opencc_texts() {
  local f
  for f in "$top/work/texts"/*.txt; do opencc -c t2s -i "$f" -o "$f.new" && mv "$f.new" "$f"; done
}
# opencc and mv per name, over the first $sample names
opencc_names() {
  local f n
  ls -U "$top/work/names" | head -n "$sample" >"$top/sample.list"
  cd "$top/work/names"
  while IFS= read -r f; do
    n=$(printf '%s' "$f" | opencc -c t2s)
    [ "$n" = "$f" ] || mv -n -- "$f" "$n"
  done <"$top/sample.list"
  cd "$top"
}
# One opencc over the list, perl renaming every name (never over an existing one)
opencc_list() {
  cd "$top/work/names"
  ls -U >"$top/all.list"
  opencc -c t2s -i "$top/all.list" -o "$top/all.new"
  perl -e 'open(A, $ARGV[0]); open(B, $ARGV[1]); while (defined($a = <A>)) { $b = <B>; chomp $a; chomp $b;
           rename($a, $b) if $a ne $b && !-e $b }' "$top/all.list" "$top/all.new"
  cd "$top"
}

# The two sides give the same files.
fresh texts
run_batch "$build" "$box" "$top/texts.qb"
mv "$top/work/texts" "$top/ours-texts"
fresh texts
opencc_texts
diff -rq "$top/ours-texts" "$top/work/texts" >/dev/null || { echo "bench: the converted texts differ from opencc's" >&2; exit 1; }
rm -rf "$top/ours-texts"
fresh names
run_batch "$build" "$box" "$top/names.qb"
ls -U "$top/work/names" | LC_ALL=C sort >"$top/ours.names"
fresh names
run_batch "$build" "$box" "$top/menu.qb"
ls -U "$top/work/names" | LC_ALL=C sort | cmp -s - "$top/ours.names" || { echo "bench: the two name commands differ" >&2; exit 1; }
fresh names
opencc_list
ls -U "$top/work/names" | LC_ALL=C sort | cmp -s - "$top/ours.names" || { echo "bench: the converted names differ from opencc's" >&2; exit 1; }

declare -A ms
for r in $(seq "$runs"); do
  sides="texts opencc-texts menu names opencc-names opencc-list"
  [ $((r % 2)) = 0 ] && sides="opencc-list opencc-names names menu opencc-texts texts"
  for side in $sides; do
    case $side in
      texts) fresh texts; bench_time t run_batch "$build" "$box" "$top/texts.qb" ;;
      opencc-texts) fresh texts; bench_time t opencc_texts ;;
      names) fresh names; bench_time t run_batch "$build" "$box" "$top/names.qb" ;;
      menu) fresh names; bench_time t run_batch "$build" "$box" "$top/menu.qb" ;;
      opencc-names) fresh names; bench_time t opencc_names ;;
      opencc-list) fresh names; bench_time t opencc_list ;;
    esac
    ms[$side]="${ms[$side]:-} $t"
  done
done
m() { median ${ms[$1]}; }
per_name=$(awk -v t="$(m opencc-names)" -v s="$sample" -v n="$names" 'BEGIN { printf "%.1f", t * n / s }')
echo "wall-clock medians of $runs interleaved runs of whole processes"
echo "texts: $files files, $size MB of UTF-8 Traditional text"
echo "  繁简转换 繁→简: $(m texts) ms   opencc per file: $(m opencc-texts) ms   ratio: $(ratio "$(m texts)" "$(m opencc-texts)")  (goal: at most 0.5)"
echo "names: $names files with Traditional names"
echo "  opencc + mv per name: $per_name ms (timed on $sample names: $(m opencc-names) ms)"
echo "  folder tree 繁简转换: $(m menu) ms   ratio: $(ratio "$(m menu)" "$per_name" 3)  (goal: at most 0.5)"
echo "  name panel 繁简转换 + 批量改名: $(m names) ms   ratio: $(ratio "$(m names)" "$per_name" 3)  (goal: at most 0.5)"
echo "  for reference, one opencc over the list and perl renaming: $(m opencc-list) ms   ratios: $(ratio "$(m menu)" "$(m opencc-list)"), $(ratio "$(m names)" "$(m opencc-list)")"
