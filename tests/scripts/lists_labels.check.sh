set -e
g() { printf "$1" | iconv -f UTF-8 -t GBK; }
g '张三 123 null null \r\n' | cmp - cards/one.txt
g 'null null null *a*b*c\r\n' | cmp - cards/two.txt
printf '\r\n' | cmp - cards/empty.txt
printf '\r\n' | cmp - cards/gone.txt
printf 'ID3\0tag 电话：' | cmp - cards/song.mp3
