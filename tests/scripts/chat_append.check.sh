set -e
expect() { # file, UTF-8 text
  printf "$2" | iconv -f UTF-8 -t GBK | cmp - "$1" || { echo "wrong content in $1:"; od -c "$1"; exit 1; }
}
expect old/1.txt '旧一\r\n\r\n新一\r\n'
expect new/1001_1.txt '新一\r\n'
test ! -e new/1.txt
# no older log: not appended; an older log that is not text is never written into
expect new/2.txt '新二\r\n'
expect new/3.txt '新三\r\n'
printf 'bin\0\r\n' | cmp - old/3.txt
# the renames are journalled for the restore, the appended log's old content kept
grep -q '1001_1.txt=' "$HOME_DIR"/改名日记/ren*.ini
ls "$HOME_DIR"/改写日记/*/rw*.ini >/dev/null
