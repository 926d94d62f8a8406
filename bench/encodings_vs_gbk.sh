#!/usr/bin/env bash
# Text files in their own encoding, as whole processes of quorvel-batch: the HTML conversion and
# the quick replace over a folder of UTF-8 files against the same over the same text in GBK
# (goal: at most 1.15x), and "文本编码" GBK->UTF-8 over 2,000 files against one iconv process per
# file writing a new file and renaming it over the old (goal: at most 0.5x). Every run gets a
# fresh copy of the files, made outside the timing. Interleaved rounds; wall-clock medians.
# Beside them, a floor: cp -a of each folder, every byte read and written once, which tells how
# much of a ratio the larger UTF-8 files cost in the kernel alone.
# Runs fall in two groups some 25% apart, for either encoding: on a machine whose disk
# interrupts all land on one processor, a run whose writing thread shares that processor is the
# slower. The medians of a few runs can each come from another group, so there are 11 by default.
# Usage: bench/encodings_vs_gbk.sh [BUILD_DIR] [RUNS]   (default build/bench; 11 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install coreutils python3 libc-bin
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-11}"
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch

top="$(mktemp -d)"
trap 'rm -rf "$top"' EXIT
box="$top/batch"
batch_work "$box"
files=2000
# The same chapters twice: GBK and UTF-8, as text files and as saved pages.
python3 - "$top" "$files" <<'EOF'
import os, random, sys
top, n = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
def line():
    s = "".join(bytes((rng.randint(0xB0, 0xD7), rng.randint(0xA1, 0xFE))).decode("gbk", "replace") for _ in range(rng.randint(20, 60)))
    s = s.replace("\ufffd", "中")
    if rng.random() < 0.05:
        s = s[:10] + "旧词" + s[10:]
    return s + "。"
chunks = ["\r\n".join(line() for _ in range(30)) + "\r\n" for _ in range(100)]
for enc, folder in (("gbk", "gbk"), ("utf-8", "utf8")):
    for kind in ("txt", "htm"):
        os.makedirs(os.path.join(top, "pristine", folder + "-" + kind))
for i in range(1, n + 1):
    body = "".join(rng.choice(chunks) for _ in range(8))
    page = ("<html><head><title>第%d章</title></head><body><p>" % i +
            body.replace("\r\n", "</p>\r\n<p>") + "</p><script>var a=1;</script></body></html>\r\n")
    for enc, folder in (("gbk", "gbk"), ("utf-8", "utf8")):
        with open(os.path.join(top, "pristine", folder + "-txt", "%d.txt" % i), "wb") as f:
            f.write(body.encode(enc))
        with open(os.path.join(top, "pristine", folder + "-htm", "%d.htm" % i), "wb") as f:
            f.write(page.encode(enc))
EOF
size=$(du -sm "$top/pristine/gbk-txt" | cut -f1)
fresh() { rm -rf "$top/work" "$box/home/改写日记"; mkdir -p "$top/work"; cp -a "$top/pristine/$1" "$top/work/"; sync; }

for f in gbk-txt utf8-txt; do
  printf 'browse "%s"\nyes\nanswer "旧词"\nanswer "新词"\nanswer 0\nanswer 0\nrun N42Click\nexpect error null\n' \
    "$top/work/$f" >"$top/replace-$f.qb"
  printf 'browse "%s"\nanswer 1\nyes\nrun TextEncodingClick\nexpect error null\n' "$top/work/$f" >"$top/recode-$f.qb"
done
for f in gbk-htm utf8-htm; do
  printf 'browse "%s"\nset Edit20 ""\ncheck CheckBox1 on\nrun BitBtn1MouseDown\nexpect error null\n' \
    "$top/work/$f" >"$top/html-$f.qb"
done
iconv_each() {
  local f
  for f in "$top/work/gbk-txt"/*.txt; do iconv -f GBK -t UTF-8 "$f" >"$f.new" && mv "$f.new" "$f"; done
}

# The converted folders read the same: the UTF-8 results are the GBK results in UTF-8.
for job in replace html recode; do
  for enc in gbk utf8; do
    kind=txt; [ "$job" = html ] && kind=htm
    fresh "$enc-$kind"
    run_batch "$build" "$box" "$top/$job-$enc-$kind.qb"
    cp "$top/work/$enc-$kind/1.$kind" "$top/$job-$enc.out"
  done
done
cmp -s <(iconv -f GBK -t UTF-8 "$top/replace-gbk.out") "$top/replace-utf8.out" || { echo "bench: replace results differ" >&2; exit 1; }
cmp -s <(iconv -f GBK -t UTF-8 "$top/html-gbk.out") "$top/html-utf8.out" || { echo "bench: html results differ" >&2; exit 1; }
cmp -s "$top/recode-gbk.out" "$top/replace-utf8.out" 2>/dev/null || cmp -s <(iconv -f GBK -t UTF-8 "$top/pristine/gbk-txt/1.txt") "$top/recode-gbk.out" ||
  { echo "bench: recode result differs from iconv" >&2; exit 1; }

declare -A ms
for r in $(seq "$runs"); do
  sides="replace-gbk-txt replace-utf8-txt html-gbk-htm html-utf8-htm recode-gbk-txt iconv cp-gbk-txt cp-utf8-txt"
  sides+=" cp-gbk-htm cp-utf8-htm"
  [ $((r % 2)) = 0 ] && sides="$(echo "$sides" | tr ' ' '\n' | tac | tr '\n' ' ')"
  for side in $sides; do
    if [ "${side%%-*}" = cp ]; then
      rm -rf "$top/work"; mkdir -p "$top/work"; sync
      bench_time t cp -a "$top/pristine/${side#cp-}" "$top/work/"
    elif [ "$side" = iconv ]; then
      fresh gbk-txt
      bench_time t iconv_each
    else
      fresh "${side#*-}"
      bench_time t run_batch "$build" "$box" "$top/$side.qb"
    fi
    ms[$side]="${ms[$side]:-} $t"
  done
done
m() { median ${ms[$1]}; }
echo "$files files, ${size} MB of GBK text (wall-clock medians of $runs interleaved runs of whole processes)"
echo "quick replace: GBK $(m replace-gbk-txt) ms   UTF-8 $(m replace-utf8-txt) ms   ratio: $(ratio "$(m replace-utf8-txt)" "$(m replace-gbk-txt)")  (goal: at most 1.15)"
echo "HTML conversion: GBK $(m html-gbk-htm) ms   UTF-8 $(m html-utf8-htm) ms   ratio: $(ratio "$(m html-utf8-htm)" "$(m html-gbk-htm)")  (goal: at most 1.15)"
echo "floor, cp -a of the folders: text GBK $(m cp-gbk-txt) ms   UTF-8 $(m cp-utf8-txt) ms   ratio: $(ratio "$(m cp-utf8-txt)" "$(m cp-gbk-txt)");   pages GBK $(m cp-gbk-htm) ms   UTF-8 $(m cp-utf8-htm) ms   ratio: $(ratio "$(m cp-utf8-htm)" "$(m cp-gbk-htm)")"
echo "文本编码 GBK->UTF-8: $(m recode-gbk-txt) ms   iconv per file: $(m iconv) ms   ratio: $(ratio "$(m recode-gbk-txt)" "$(m iconv)")  (goal: at most 0.5)"
