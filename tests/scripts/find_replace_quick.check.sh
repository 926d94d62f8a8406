set -e
fail() { echo "check failed: $*"; exit 1; }
gbk() { printf "$1" | iconv -f UTF-8 -t GBK; }
gbk '第一章 新词\r\n旧新词\r\n\r\n\r\n' | cmp -s - book/1.txt || fail "1.txt: $(od -c book/1.txt)"
gbk '没有\r\n' | cmp -s - book/2.txt || fail "2.txt changed"
[ ! -s book/3.txt ] || fail "3.txt written"
[ ! -e book/missing.txt ] || fail "missing.txt made"
gbk '旧词在此\r\n' | cmp -s - book/4.txt || fail "read-only 4.txt changed"
printf 'ID3\000旧词' | iconv -f UTF-8 -t GBK | cmp -s - book/5.mp3 || fail "5.mp3 changed"
printf 'a-b-c\r\n\r\n' | cmp -s - book/6.txt || fail "6.txt: $(od -c book/6.txt)"
printf 'aQ\r\n\r\n' | cmp -s - book/7.txt || fail "7.txt: $(od -c book/7.txt)"
gbk '旧词\r\n' | cmp -s - outside.txt || fail "outside.txt touched"
# The last list of files left unreplaced: the list was empty
printf '\r\n' | cmp -s - "$HOME_DIR/listbox4S.txt" || fail "listbox4S: $(od -c "$HOME_DIR/listbox4S.txt")"
# Every batch that changed a file is in the rewrite journal
[ "$(ls "$HOME_DIR/改写日记" | wc -l)" -ge 4 ] || fail "journals: $(ls "$HOME_DIR/改写日记")"
[ -p book/pipe.txt ] || fail "the pipe was replaced"
