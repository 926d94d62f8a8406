#!/usr/bin/env bash
# One find-and-replace pair in 2,000 GBK text files of about 100 KB each (200 MB): the quick
# engine ("a替换字符_快速", rewrite journal included) against `sed -i` doing the same replacement
# on a copy of the same files; and the stable engine (through the editor's display) on them too.
# Every run gets a fresh copy of the files, made outside the timing.
# Usage: bench/replace_vs_sed.sh [BUILD_DIR]   (default build/bench, configured here if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
source "$here/tools/deps.sh"
quorvel_install sed coreutils findutils python3 libc-bin
if [ ! -x "$build/bench/bench_replace" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
fi
cmake --build "$build" --target bench_replace >/dev/null

top="$(mktemp -d)"
trap 'rm -rf "$top"' EXIT
files=2000
find_text="旧词" replacement="新词"
# GBK text: lines of common characters (GB2312), CR LF line ends, the find text now and then.
python3 - "$top/pristine" "$files" "$find_text" <<'EOF'
import os, random, sys
out, n, find = sys.argv[1], int(sys.argv[2]), sys.argv[3].encode("gbk")
os.makedirs(out)
rng = random.Random(5)
def line():
    chars = bytes(b for _ in range(rng.randint(20, 60)) for b in (rng.randint(0xB0, 0xD7), rng.randint(0xA1, 0xFE)))
    if rng.random() < 0.02:
        k = rng.randrange(0, len(chars) // 2) * 2
        chars = chars[:k] + find + chars[k:]
    return chars + "。\r\n".encode("gbk")
chunks = [b"".join(line() for _ in range(60)) for _ in range(200)]
for i in range(1, n + 1):
    body = b"".join(rng.choice(chunks) for _ in range(20))
    with open(os.path.join(out, "第%d章.txt" % i), "wb") as f:
        f.write(body)
EOF
size=$(du -sm "$top/pristine" | cut -f1)
fresh() { rm -rf "$top/work"; cp -a "$top/pristine" "$top/work"; sync; }

find_gbk="$(printf '%s' "$find_text" | iconv -f UTF-8 -t GBK)"
rep_gbk="$(printf '%s' "$replacement" | iconv -f UTF-8 -t GBK)"
sed_once() {
  fresh
  local s e
  s=$(date +%s%N)
  find "$top/work" -type f -print0 | LC_ALL=C xargs -0 sed -i "s/$find_gbk/$rep_gbk/g"
  e=$(date +%s%N)
  echo $(( (e - s) / 1000000 ))
}
ours_once() {  # one run of one benchmark on a fresh copy, in ms
  fresh
  QUORVEL_TREE="$top/work" QUORVEL_FIND="$find_text" QUORVEL_REPLACE="$replacement" \
    "$build/bench/bench_replace" --benchmark_filter="^$1/" --benchmark_format=csv 2>/dev/null \
    | awk -F, -v b="$1/" 'index($1, b) {printf "%d", $3+0}'
}
min() { [ -z "$1" ] || [ "$2" -lt "$1" ] && echo "$2" || echo "$1"; }

# Both give the same text (ours adds the line end the program's saves end with).
sed_once >/dev/null
cp "$top/work/第1章.txt" "$top/sed-1.txt"
ours_once BM_QuickReplace >/dev/null
cmp -s <(cat "$top/sed-1.txt"; printf '\r\n') "$top/work/第1章.txt" || { echo "the results differ" >&2; exit 1; }

runs=3
sed_ms="" quick="" stable=""
# Interleaved, so that both sides meet the same load on a shared machine; the best run counts.
for _ in $(seq $runs); do
  sed_ms=$(min "$sed_ms" "$(sed_once)")
  quick=$(min "$quick" "$(ours_once BM_QuickReplace)")
  stable=$(min "$stable" "$(ours_once BM_StableReplace)")
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", (b>0?a/b:0)}'; }
echo "$files files, ${size} MB"
echo "sed -i: ${sed_ms} ms   quick engine: ${quick} ms   ratio: $(ratio "$quick" "$sed_ms")  (goal: at most 0.5)"
echo "stable engine: ${stable} ms   ratio to sed -i: $(ratio "$stable" "$sed_ms")  (reported, no goal)"

# 10,000 small files: the whole command against the work alone (read, replace, journal, write),
# both in one process so that they meet the file system in the same state (creating and deleting
# 10,000 inodes over and over is what costs most here, and ext4 varies with it).
command_ms="" bare_ms=""
for _ in $(seq $runs); do
  out=$("$build/bench/bench_replace" --benchmark_filter='SmallFiles/' --benchmark_format=csv 2>/dev/null)
  command_ms=$(min "$command_ms" "$(echo "$out" | awk -F, 'index($1, "BM_QuickReplaceSmallFiles/") {printf "%d", $3+0}')")
  bare_ms=$(min "$bare_ms" "$(echo "$out" | awk -F, 'index($1, "BM_BareLoopSmallFiles/") {printf "%d", $3+0}')")
done
echo "10,000 files of 1 KB: the command ${command_ms} ms, the work alone ${bare_ms} ms, ratio: $(ratio "$command_ms" "$bare_ms")"
