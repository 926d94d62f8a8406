# The bytes on disk after the conversion and its restore: the folder as it was
set -e
fail() { echo "check failed: $*"; exit 1; }
[ -f "gbk/$(printf '\xb5\xda1\xd5\xc2').txt" ] || fail "第1章.txt not back in GBK: $(ls gbk | od -c)"
[ ! -e "gbk/$(printf '\xe7\xac\xac1\xe7\xab\xa0').txt" ] || fail "the UTF-8 name is still there"
[ "$(cat "gbk/$(printf '\xb5\xda1\xd5\xc2').txt")" = A ] || fail "content of 第1章.txt"
[ "$(cat "gbk/$(printf 'bad\xff\xfe').txt")" = C ] || fail "the name that is not GBK was touched"
[ "$( (cd gbk && ls -f | LC_ALL=C sort | od -An -c) )" = "$(cat "$HOME_DIR/before.names")" ] || fail "names differ from before"
# The journal: both names in GBK, said to have been GBK bytes
day=$(date +%Y-%-m-%-d)
printf '[new-old]\r\n%s=%s\r\n%s=%s\r\n[old-coding]\r\n1=gbk\r\n2=gbk\r\n\r\n' \
  "$START_DIR/gbk/$(printf '\xb5\xda1\xd5\xc2').txt" "$START_DIR/gbk/$(printf '\xb5\xda1\xd5\xc2').txt" \
  "$START_DIR/gbk/$(printf '\xb5\xda2\xd5\xc2').txt" "$START_DIR/gbk/$(printf '\xb5\xda2\xd5\xc2').txt" > "$HOME_DIR/want"
cmp "$HOME_DIR/改名日记/ren${day}x2.ini" "$HOME_DIR/want" || fail "journal"
