set -e
fail() { echo "check failed: $*"; exit 1; }
gbk() { printf "$1" | iconv -f UTF-8 -t GBK; }
gbk '丙丙丙\r\n\r\n\r\n' | cmp -s - book/1.txt || fail "1.txt: $(od -c book/1.txt)"
gbk '<b>丙</b>\r\n\r\n\r\n' | cmp -s - book/2.htm || fail "2.htm: $(od -c book/2.htm)"
gbk '丁\r\n' | cmp -s - book/3.txt || fail "3.txt changed"
printf '一.二.三.一\r\n' | iconv -f UTF-8 -t GBK | cmp -s - book/4.txt || fail "4.txt: $(od -c book/4.txt)"
printf '二\r\n' | iconv -f UTF-8 -t GBK | cmp -s - book/5.txt || fail "5.txt: $(od -c book/5.txt)"
gbk '乙\r\n\r\n' | cmp -s - pages/a.htm || fail "a.htm: $(od -c pages/a.htm)"
gbk '乙\r\n' | cmp -s - pages/b.txt || fail "b.txt: $(od -c pages/b.txt)"
# One rewrite batch per command that changed files: a2Click, N93Click, e1Click
[ "$(ls "$HOME_DIR/改写日记" | wc -l)" -eq 3 ] || fail "journals: $(ls "$HOME_DIR/改写日记")"
