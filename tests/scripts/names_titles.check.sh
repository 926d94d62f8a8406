# The chapters kept their (GBK) contents under their new names, in their folder, with a journal
set -e
fail() { echo "check failed: $*"; exit 1; }
u() { iconv -f UTF-8 -t GBK; }
check() {  # new name (UTF-8), first line of its content (UTF-8)
  local f="chapters/$1.txt"  # names of UTF-8 files get UTF-8 names
  [ -f "$f" ] || fail "missing $1"
  [ "$(head -n1 "$f" | tr -d '\r')" = "$(printf '%s' "$2" | u)" ] || fail "$1 holds something else"
}
check "01章 少年之游" "第一章 少年之游"
check "02章 初出茅庐" "书名：江湖"
check "12章 初入江湖" "第十二章 初入江湖"
check "03回 风雪夜归" "第三回 风雪夜归"
check "21章 雪中归途" "第二十一章 雪中/归途"
[ "$(ls chapters | wc -l)" = 5 ] || fail "stray files: $(ls chapters)"
[ "$(ls | wc -l)" = 1 ] || fail "something moved out: $(ls)"
ls "$HOME_DIR/改名日记/"ren*x5.ini >/dev/null || fail "no rename journal"
