#!/usr/bin/env bash
# FindTitles over 10,000 GBK chapter files (one in ten without the marker) against grep -l of
# the same marker over the same files; both read warm files. Prints the ratio (goal: at most 1.5).
# Usage: bench/find_titles_vs_grep.sh [BUILD_DIR]   (default build/bench, configured here if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install grep python3
if [ ! -x "$build/bench/bench_find_titles" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
fi
cmake --build "$build" --target bench_find_titles >/dev/null
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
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
ls -1 "$tree" | sed "s|^|$tree/|" > "$tree.list"
trap 'rm -rf "$tree" "$tree.list" "$tree.found"' EXIT
marker_gbk=$(printf '章' | iconv -f UTF-8 -t GBK)
runs=7
grep_once() {  # wall and CPU (user + system) in µs, and the files found
  local t
  t=$( { TIMEFORMAT='%3R %3U %3S'; time (LC_ALL=C xargs -a "$tree.list" -d '\n' grep -lF -e "$marker_gbk" -- | wc -l > "$tree.found"); } 2>&1 )
  awk -v t="$t" -v f="$(cat "$tree.found")" 'BEGIN{split(t, a, " "); printf "%d %d %d\n", a[1]*1e6, (a[2]+a[3])*1e6, f}'
}
ours_once() {  # wall and CPU in µs
  QUORVEL_TREE="$tree" "$build/bench/bench_find_titles" --benchmark_filter=BM_FindTitles --benchmark_format=csv 2>/dev/null \
      | awk -F, '$1 ~ /BM_FindTitles/ {printf "%d %d\n", $3+0, $4+0}'
}
min() { [ -z "$1" ] || [ "$2" -lt "$1" ] && echo "$2" || echo "$1"; }
cat "$tree"/* > /dev/null  # warm the page cache for both
gw="" gc="" ow="" oc="" found=""
# Interleaved, so that both meet the same load on a shared machine; the best run counts. On a
# busy machine the wall times wander; the CPU times hold better.
for _ in $(seq $runs); do
  read -r w c found < <(grep_once)
  gw=$(min "$gw" "$w"); gc=$(min "$gc" "$c")
  read -r w c < <(ours_once)
  ow=$(min "$ow" "$w"); oc=$(min "$oc" "$c")
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", (b>0?a/b:0)}'; }
echo "files: $n   with the marker (grep -l): $found"
echo "wall: grep -l $((gw / 1000)) ms   FindTitles $((ow / 1000)) ms   ratio: $(ratio "$ow" "$gw")  (goal: at most 1.5)"
echo "CPU:  grep -l $((gc / 1000)) ms   FindTitles $((oc / 1000)) ms   ratio: $(ratio "$oc" "$gc")"
