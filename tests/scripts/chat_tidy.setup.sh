# A QQ log in a folder named after the other party, a UC log, a log with a blank after a header,
# and a listed file that is not text.
mkdir -p "QQ(张三)" uc
printf '张三\r\n早\r\n我\r\n好\r\n' | iconv -f UTF-8 -t GBK > "QQ(张三)/1.txt"
printf '张三 \r\n在吗\r\n\r\n\r\n找我\r\n什么事\r\n' | iconv -f UTF-8 -t GBK > "QQ(张三)/2.txt"
printf 'mp3\0data\r\n' > "QQ(张三)/3.txt"
printf '李四 说:\r\n你好\r\n王五 说: \r\n嗯\r\n' | iconv -f UTF-8 -t GBK > uc/1.txt
