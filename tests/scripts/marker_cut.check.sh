set -e
fail() { echo "check failed: $*"; exit 1; }
gbk() { printf "$1" | iconv -f UTF-8 -t GBK; }
gbk ' 正文\r\n' | cmp -s - book/1.txt || fail "1.txt: $(od -c book/1.txt)"
gbk '正文\r\n' | cmp -s - book/2.txt || fail "2.txt: $(od -c book/2.txt)"
gbk '没有标记' | cmp -s - book/3.txt || fail "3.txt changed"
[ ! -s book/4.txt ] && [ ! -e book/missing.txt ] || fail "empty or missing file written"
gbk '序言 第一章 只读' | cmp -s - book/5.txt || fail "read-only 5.txt changed"
printf '0123Acd456789\r\n\r\ncd\r\n' | cmp -s - book/6.txt || fail "6.txt: $(od -c book/6.txt)"
printf 'xycdB\r\n\r\ncd\r\n' | cmp -s - book/7.txt || fail "7.txt: $(od -c book/7.txt)"
gbk '第一章 外面' | cmp -s - outside.txt || fail "outside.txt touched"
printf '\r\n' | cmp -s - "$HOME_DIR/listbox4S.txt" || fail "listbox4S: $(od -c "$HOME_DIR/listbox4S.txt")"
