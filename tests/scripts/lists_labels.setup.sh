mkdir -p cards
printf '姓名：张三\r\n电话：123\r\n' | iconv -f UTF-8 -t GBK > cards/one.txt
printf '客服记录 a b c' | iconv -f UTF-8 -t GBK > cards/two.txt
: > cards/empty.txt
printf 'ID3\0tag 电话：' > cards/song.mp3
printf '姓名：\r\n电话：\r\n地址：\r\n客服记录\r\n' | iconv -f UTF-8 -t GBK > "$HOME_DIR/bt.txt"
mkdir cards/folder.txt
