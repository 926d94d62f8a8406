#!/usr/bin/env bash
# The batch HTML-to-text conversion ("htm=>txt") of 1,000 saved GBK pages of about 100 KB each
# against Debian's html2text converting the same pages, all timed as whole processes:
# quorvel-batch starting, browsing the folder of pages, converting every listed page in place
# (its rewrite journal included) and closing, against html2text run once per page (as a loop in
# the shell) and once for all pages. Interleaved rounds; the medians are compared.
# Usage: bench/html_vs_html2text.sh [BUILD_DIR] [RUNS]   (default build/bench, configured here if missing; 5 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install html2text
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
box="$work/batch"
batch_work "$box"
mkdir -p "$work/pristine" "$work/theirs"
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
for i in $(seq 1 1000); do sed "s/NUM/$i/" "$work/page.htm" > "$work/pristine/page$i.htm"; done
total=$(du -sm "$work/pristine" | cut -f1)

printf 'browse "%s"\nrun BitBtn1MouseDown\nexpect title "已转换：1000 未转换：0"\nexpect error null\n' "$work/pages" >"$work/convert.qb"
# The pages as saved, and no rewrite journal yet, before each of our runs (not timed).
fresh_pages() { rm -rf "$work/pages" "$box/home/改写日记" "$box/config/改写日记"; cp -r "$work/pristine" "$work/pages"; }
html2text_each() { for f in "$work"/pristine/*.htm; do html2text -nobs -o "$work/theirs/${f##*/}.txt" "$f"; done; }
html2text_once() { html2text -nobs -o "$work/theirs/all.txt" "$work"/pristine/*.htm; }
ours=() each=() once=()
for r in $(seq "$runs"); do
  sides="ours each once"
  [ $((r % 2)) = 0 ] && sides="once each ours"
  for side in $sides; do
    case $side in
      ours) fresh_pages; bench_time t run_batch "$build" "$box" "$work/convert.qb"; ours+=("$t") ;;
      each) bench_time t html2text_each; each+=("$t") ;;
      once) bench_time t html2text_once; once+=("$t") ;;
    esac
  done
done
o=$(median "${ours[@]}") e=$(median "${each[@]}") a=$(median "${once[@]}")
echo "1000 pages, ${total} MB (wall-clock medians of $runs interleaved runs of whole processes)"
echo "html2text, one run per page: ${e} ms   quorvel-batch: ${o} ms   html2text/ours: $(ratio "$e" "$o")"
echo "html2text, one run for all:  ${a} ms   quorvel-batch: ${o} ms   html2text/ours: $(ratio "$a" "$o")  (goal: at least 5)"
