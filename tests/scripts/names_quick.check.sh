# Every chapter reached the number of its name, and the journal names each pair (GBK, CR LF)
set -e
fail() { echo "check failed: $*"; exit 1; }
command -v iconv >/dev/null || fail "iconv is needed"
for n in 1 2 3 4 5 6 7 8 9 10 11 12; do
  f=$(printf 'chapters/%03d.txt' "$n")
  [ "$(cat "$f")" = "$n" ] || fail "$f holds $(cat "$f")"
done
for n in 1 2 3 4 5 6 7 8 9 10; do
  f=$(printf 'numbered/%04d.txt' "$n")
  [ "$(cat "$f")" = "$n" ] || fail "$f"
done
[ "$(ls chapters | wc -l)" = 12 ] || fail "stray files: $(ls chapters)"
[ -f mixed/abc.htm ] && [ -f mixed/第二回.doc ] || fail "mixed files moved"
journal="$HOME_DIR/改名日记/ren$(date +%Y-%-m-%-d)x12.ini"
[ -f "$journal" ] || fail "no journal"
[ "$(head -c 11 "$journal")" = "$(printf '[new-old]\r\n')" ] || fail "journal header"
[ "$(tail -c 4 "$journal")" = "$(printf '\r\n\r\n')" ] || fail "journal end"
[ "$(grep -c '^/.*=' "$journal")" = 12 ] || fail "journal lines"
# 第十二章 was GBK bytes on disk: the journal says so, for the restore
grep -q "$(printf '^1=gbk\r$')" "$journal" || fail "journal misses the spelling of chapter 12"
n=1
for c in 一 二 三 四 五 六 七 八 九 十 十一 十二; do
  line=$(printf '%s/chapters/%03d.txt=%s/chapters/第%s章.txt\r' "$START_DIR" "$n" "$START_DIR" "$c" | iconv -f UTF-8 -t GBK)
  grep -qxF "$line" "$journal" || fail "journal misses chapter $n"
  n=$((n + 1))
done
