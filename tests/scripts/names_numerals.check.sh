# The chapters are back under their Chinese names, each with its own content
set -e
fail() { echo "check failed: $*"; exit 1; }
n=1
for c in 一 二 三 四 五 六 七 八 九 十 十一 十二; do
  [ "$(cat "chapters/第${c}章.txt")" = "$n" ] || fail "第${c}章.txt"
  n=$((n + 1))
done
[ "$(ls chapters | wc -l)" = 12 ] || fail "stray files: $(ls chapters)"
[ "$(ls "$HOME_DIR/改名日记" | wc -l)" = 2 ] || fail "two journals expected"
