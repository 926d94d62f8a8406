# What each file holds now, and the rewrite journal that keeps what they held
set -e
fail() { echo "check failed: $*"; exit 1; }
g() { iconv -f UTF-8 -t GBK; }
[ "$(cat own/1.txt)" = "$(printf '第一章\r\n他出门了。\r\n' | g)" ] || fail "own/1.txt"
[ "$(od -An -c own/2.txt | tr -d ' \n')" = "$(printf '第二章' | g | od -An -c | tr -d ' \n')\r\n\r\n" ] || fail "own/2.txt"
cmp -s own/3.mp3 <(printf 'ID3\000\000\001') || fail "own/3.mp3 was changed"
[ "$(cat same/1.txt)" = "$(printf 'Tabc\r\n')" ] || fail "same/1.txt"
[ "$(cat pages/1.htm)" = "$(printf '<html><head><title>New</title></head><body><h1>New</h1><p>Old news</p></body></html>\r\n')" ] || fail "pages/1.htm"
[ "$(cat pages/2.htm)" = "$(printf '<html><head><title>第二页</title></head><body><p></p><br><br></body></html>\r\n' | g)" ] || fail "pages/2.htm"
[ "$(cat pages/3.htm)" = "<p>no title</p>" ] || fail "pages/3.htm"
# Three batches wrote files: each kept the old content of what it rewrote
journal="$HOME_DIR/改写日记"
[ -d "$journal" ] || fail "no rewrite journal"
kept=$(find "$journal" -type f ! -name '*.ini' ! -name '*.steps' | wc -l)
[ "$kept" -eq 5 ] || fail "kept copies: $kept"
find "$journal" -type f ! -name '*.ini' -exec cat {} + | grep -q 'Old news' || fail "the old page is not kept"
