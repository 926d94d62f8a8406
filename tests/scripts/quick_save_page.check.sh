set -e
fail() { echo "check failed: $*"; exit 1; }
printf '<html><head><title>标题</title></head>\r\n<body><p>第一段</p></body></html>\r\n' | iconv -f UTF-8 -t GBK | cmp - book/a.htm || fail "the page did not come back"
printf '两行\r\n' | iconv -f UTF-8 -t GBK | cmp - book/b.txt || fail "the text was not saved"
[ "$(find "$HOME_DIR/改写日记" -mindepth 1 -maxdepth 1 -type d | wc -l)" -eq 1 ] || fail "a journal for plain editing"
