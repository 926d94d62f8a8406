set -e
expect() { # file, UTF-8 text
  printf "$2" | iconv -f UTF-8 -t GBK | cmp - "$1" || { echo "wrong content in $1:"; od -c "$1"; exit 1; }
}
expect "QQ(张三)/1.txt" '张三:早\r\n我:好\r\n\r\n\r\n'
# a message ending in the own name is joined to the next line as well
expect "QQ(张三)/2.txt" '张三:在吗\r\n找我:什么事\r\n\r\n\r\n'
printf 'mp3\0data\r\n' | cmp - "QQ(张三)/3.txt"
expect uc/1.txt '李四 :你好\r\n王五 :嗯\r\n\r\n\r\n'
# the old contents are kept for a restore
ls "$HOME_DIR"/改写日记/*/rw*.ini >/dev/null
