set -e
fail() { echo "check failed: $*"; od -c "$1" | head; exit 1; }
printf '\r\n10001_篇\r\none\r\n10002_篇\r\ntwo\r\n' | iconv -f UTF-8 -t GBK | cmp - books/m2.txt || fail books/m2.txt
printf '\r\n\r\np1\r\n' | cmp - books/part.txt || fail books/part.txt
printf '\r\n\r\nwhole\r\n' | cmp - books.txt || fail books.txt
