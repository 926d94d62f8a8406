#!/usr/bin/env bash
# The batch HTML-to-text conversion (tag removal and blank-line collapse) of 1,000 saved GBK pages
# of about 100 KB each, next to Debian's html2text converting the same pages one file each.
# Usage: bench/html_vs_html2text.sh [BUILD_DIR]   (default build/bench, configured here if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
if ! command -v html2text >/dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y html2text >/dev/null; else sudo apt-get install -y html2text >/dev/null; fi
fi
if [ ! -x "$build/bench/bench_html_to_text" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
fi
cmake --build "$build" --target bench_html_to_text >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pages" "$work/ours" "$work/theirs"
# One page of about 100 KB, then 1,000 numbered copies of it.
{
  printf '<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">\r\n<html>\r\n<head>\r\n'
  printf '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">\r\n<title>第NUM章 远行</title>\r\n'
  printf '<SCRIPT language="javascript">\r\nfunction f(a, b) { if (a < b) document.write("<b>" + a); }\r\n</SCRIPT>\r\n'
  printf '<style type="text/css">\r\ntd { font-size: 14px; }\r\n</style>\r\n</head>\r\n<body bgcolor="#ffffff">\r\n'
  for n in $(seq 1 86); do
    printf '<table width="100%%" border="0"><tr><td class="text"><a href="page%d.htm" title="下一页">下一页</a></td></tr></table>\r\n' "$n"
    for k in 1 2 3 4 5 6 7 8; do
      printf '<p>&nbsp;&nbsp;&nbsp;&nbsp;他抬头望了望天色，说道：&quot;走吧，天色已晚&amp;路还很长。&quot;众人默默地跟在后面，一路无话。</p>\r\n<br>\r\n\r\n'
    done
  done
  printf '<script>\r\ncount();\r\n</script>\r\n</body>\r\n</html>\r\n'
} | iconv -f UTF-8 -t GBK > "$work/page.htm"
for i in $(seq 1 1000); do sed "s/NUM/$i/" "$work/page.htm" > "$work/pages/page$i.htm"; done
total=$(du -sm "$work/pages" | cut -f1)

runs=2
best_ms() { # command...
  local best=999999999 s e t
  for _ in $(seq $runs); do
    s=$(date +%s%N); "$@"; e=$(date +%s%N)
    t=$(( (e - s) / 1000000 )); [ $t -lt $best ] && best=$t
  done
  echo $best
}
html2text_each() { for f in "$work"/pages/*.htm; do html2text -nobs -o "$work/theirs/${f##*/}.txt" "$f"; done; }
html2text_once() { html2text -nobs -o "$work/theirs/all.txt" "$work"/pages/*.htm; }
theirs_each=$(best_ms html2text_each)
theirs_once=$(best_ms html2text_once)
ours=$(QUORVEL_PAGES="$work/pages" QUORVEL_PAGES_OUT="$work/ours" "$build/bench/bench_html_to_text" \
  --benchmark_filter=BM_ConvertPageFolder --benchmark_repetitions=$runs --benchmark_format=csv 2>/dev/null \
  | awk -F, '/BM_ConvertPageFolder/ && !/_mean|_median|_stddev|_cv/ {v=$3+0; if (min==""||v<min) min=v} END {printf "%d", min}')
ratio() { awk -v a="$1" -v b="$ours" 'BEGIN{printf "%.1f", (b>0?a/b:0)}'; }
echo "1000 pages, ${total} MB"
echo "html2text, one run per page: ${theirs_each} ms   ours: ${ours} ms   html2text/ours: $(ratio "$theirs_each")"
echo "html2text, one run for all:  ${theirs_once} ms   ours: ${ours} ms   html2text/ours: $(ratio "$theirs_once")  (goal: at least 5)"
