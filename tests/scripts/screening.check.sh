# The screened files are as they were; the table stands beside its file
set -e
fail() { echo "check failed: $*"; exit 1; }
[ "$(cat table/book.txt.txt)" = "$(printf '1 *ABC* 7\r\n4 *DEF* 4\r\n7=G=1\r\n')" ] || fail "table"
[ "$(cat alike/abcd1)" = x ] && [ "$(ls alike | wc -l)" = 5 ] || fail "alike changed"
[ ! -s count/empty.txt ] && [ "$(wc -c < count/5.txt)" = 10 ] || fail "count changed"
[ ! -e "$HOME_DIR/改写日记" ] || fail "a screening command rewrote a file"
