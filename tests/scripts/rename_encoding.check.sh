# The bytes on disk after the conversion
set -e
fail() { echo "check failed: $*"; exit 1; }
[ -f "gbk/$(printf '\xe7\xac\xac1\xe7\xab\xa0').txt" ] || fail "第1章.txt not in UTF-8: $(ls gbk | od -c)"
[ -f "gbk/$(printf '\xe7\xac\xac2\xe7\xab\xa0').txt" ] || fail "第2章.txt not in UTF-8"
[ ! -e "gbk/$(printf '\xb5\xda1\xd5\xc2').txt" ] || fail "the GBK name is still there"
[ "$(cat "gbk/$(printf 'bad\xff\xfe').txt")" = C ] || fail "the name that is not GBK was touched"
[ "$(cat "gbk/$(printf '\xe7\xac\xac1\xe7\xab\xa0').txt")" = A ] || fail "content of 第1章.txt"
[ "$(ls gbk | wc -l)" -eq 5 ] || fail "files: $(ls gbk)"
