set -e
fail() { echo "check failed: $*"; exit 1; }
printf '一。\r\n    二。\r\n    \r\n\r\n' | iconv -f UTF-8 -t GBK | cmp -s - book/1.txt || fail "1.txt: $(od -c book/1.txt)"
printf '三。\r\n    \r\n\r\n\r\n' | iconv -f UTF-8 -t GBK | cmp -s - book/2.txt || fail "2.txt: $(od -c book/2.txt)"
