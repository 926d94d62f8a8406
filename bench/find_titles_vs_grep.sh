#!/usr/bin/env bash
# The title search ("提取标题", marker 章, the 18 bytes after it) over 10,000 GBK chapter files
# (one in ten without the marker) against grep -l of the same marker over the same folder, both
# timed as whole processes on warm files: quorvel-batch starting, browsing the folder, searching
# and closing, against `grep -rlF`. Interleaved rounds in alternating order; wall-clock medians.
# Usage: bench/find_titles_vs_grep.sh [BUILD_DIR] [RUNS]   (default build/bench, configured here if missing; 7 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install grep python3
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-7}"
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree" box="$work/batch"
mkdir -p "$tree"
batch_work "$box"
n=10000
python3 - "$tree" "$n" <<'PY'
import random, sys
tree, n = sys.argv[1], int(sys.argv[2])
random.seed(1)
common = "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严"
titles = ["初入江湖", "风雪夜归", "少年之游", "山门之外", "雪中归途", "剑气纵横", "月下独酌", "故人重逢"]
for i in range(1, n + 1):
    body = "\r\n".join("".join(random.choice(common) for _ in range(random.randint(20, 60))) for _ in range(40))
    head = "书名：江湖行\r\n" if i % 3 == 0 else ""
    heading = f"第{i}章 {random.choice(titles)}\r\n" if i % 10 else f"第{i}节 {random.choice(titles)}\r\n"
    text = head + heading + body.replace("章", "节") + "\r\n"
    with open(f"{tree}/{i:05d}.txt", "wb") as f:
        f.write(text.encode("gbk"))
PY
marker_gbk=$(printf '章' | iconv -f UTF-8 -t GBK)
printf 'browse "%s"\nanswer 章\nanswer -2\nanswer 18\nrun Button1MouseDown\nexpect error null\n' "$tree" >"$work/titles.qb"
grep_once() { LC_ALL=C grep -rlF -e "$marker_gbk" -- "$tree" >"$work/found"; }
cat "$tree"/* > /dev/null  # warm the page cache for both
found=$(LC_ALL=C grep -rlF -e "$marker_gbk" -- "$tree" | wc -l)
ours=() theirs=()
for r in $(seq "$runs"); do
  for side in $( ((r % 2)) && echo "ours grep" || echo "grep ours"); do
    if [ $side = ours ]; then
      bench_time t run_batch "$build" "$box" "$work/titles.qb"
      ours+=("$t")
    else
      bench_time t grep_once
      theirs+=("$t")
    fi
  done
done
o=$(median "${ours[@]}") g=$(median "${theirs[@]}")
echo "files: $n   with the marker (grep -l): $found   (wall-clock medians of $runs interleaved runs of whole processes)"
echo "grep -l ${g} ms   quorvel-batch title search ${o} ms   ratio: $(ratio "$o" "$g")  (goal: at most 1.2; load $(cut -d" " -f1-3 /proc/loadavg))"
