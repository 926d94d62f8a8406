#!/usr/bin/env bash
# One find-and-replace pair in 2,000 GBK text files of about 100 KB each (200 MB): the quick
# engine ("a替换字符_快速", rewrite journal included) against `sed -i` doing the same replacement
# on a copy of the same files, both timed as whole processes (quorvel-batch starting, browsing
# the folder, replacing in every listed file and closing, against find | xargs sed -i); and the
# stable engine (through the editor's display) the same way. Every run gets a fresh copy of the
# files, made outside the timing. Interleaved rounds; wall-clock medians.
# Usage: bench/replace_vs_sed.sh [BUILD_DIR] [RUNS]   (default build/bench, configured here if missing; 5 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install sed coreutils findutils python3 libc-bin
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch bench_replace

top="$(mktemp -d)"
trap 'rm -rf "$top"' EXIT
box="$top/batch"
batch_work "$box"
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
# A fresh copy, no rewrite journal from an earlier run, and the copy's writes on disk.
fresh() { rm -rf "$top/work" "$box/home/改写日记" "$box/config/改写日记"; cp -a "$top/pristine" "$top/work"; sync; }

find_gbk="$(printf '%s' "$find_text" | iconv -f UTF-8 -t GBK)"
rep_gbk="$(printf '%s' "$replacement" | iconv -f UTF-8 -t GBK)"
sed_all() { find "$top/work" -type f -print0 | LC_ALL=C xargs -0 sed -i "s/$find_gbk/$rep_gbk/g"; }
printf 'browse "%s"\nyes\nanswer "%s"\nanswer "%s"\nanswer 0\nanswer 0\nrun N42Click\nexpect error null\n' \
  "$top/work" "$find_text" "$replacement" >"$top/quick.qb"
printf 'browse "%s"\nset Edit19 "%s"\nset Edit20 "%s"\nrun N210Click\nexpect error null\n' \
  "$top/work" "$find_text" "$replacement" >"$top/stable.qb"

# Both give the same text (ours adds the line end the program's saves end with).
fresh
sed_all
cp "$top/work/第1章.txt" "$top/sed-1.txt"
fresh
run_batch "$build" "$box" "$top/quick.qb"
cmp -s <(cat "$top/sed-1.txt"; printf '\r\n') "$top/work/第1章.txt" || { echo "bench: the results differ" >&2; exit 1; }

sed_ms=() quick=() stable=()
for r in $(seq "$runs"); do
  sides="sed quick stable"
  [ $((r % 2)) = 0 ] && sides="stable quick sed"
  for side in $sides; do
    fresh
    case $side in
      sed) bench_time t sed_all; sed_ms+=("$t") ;;
      quick) bench_time t run_batch "$build" "$box" "$top/quick.qb"; quick+=("$t") ;;
      stable) bench_time t run_batch "$build" "$box" "$top/stable.qb"; stable+=("$t") ;;
    esac
  done
done
s=$(median "${sed_ms[@]}") q=$(median "${quick[@]}") st=$(median "${stable[@]}")
echo "$files files, ${size} MB (wall-clock medians of $runs interleaved runs of whole processes)"
echo "sed -i: ${s} ms   quick engine: ${q} ms   ratio: $(ratio "$q" "$s")  (goal: at most 0.5)"
echo "stable engine: ${st} ms   ratio to sed -i: $(ratio "$st" "$s")  (reported, no goal)"

# 10,000 small files: the whole command against the work alone (read, replace, journal, write),
# both in one process so that they meet the file system in the same state (creating and deleting
# 10,000 inodes over and over is what costs most here, and ext4 varies with it).
command_ms=() bare_ms=()
for _ in $(seq "$runs"); do
  both="$(gbench_all "$build/bench/bench_replace" 'SmallFiles/')"
  command_ms+=("$(awk '/^BM_QuickReplaceSmallFiles\// {print $2}' <<<"$both")")
  bare_ms+=("$(awk '/^BM_BareLoopSmallFiles\// {print $2}' <<<"$both")")
done
c=$(median "${command_ms[@]}") b=$(median "${bare_ms[@]}")
echo "10,000 files of 1 KB: the command ${c} ms, the work alone ${b} ms, ratio: $(ratio "$c" "$b")"
