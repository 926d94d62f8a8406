set -e
printf '\r\n' | cmp - one/X.txt
printf '\r\n' | cmp - "one/X(2).txt"
printf 'X a X b\r\n' | cmp - "one/X(3).txt"
printf 'X\r\n' | cmp - two/X.txt
printf 'X a \r\n' | cmp - "two/X(2).txt"
printf 'X b\r\n' | cmp - "two/X(3).txt"
printf '序\r\n第一章 开始\r\n内容一\r\n\r\n' | iconv -f UTF-8 -t GBK | cmp - "book/第一章开始.txt"
printf '第二章 继续\r\n内容二\r\n第3节 附\r\n\r\n' | iconv -f UTF-8 -t GBK | cmp - "book/第二章继续.txt"
printf '第一章\r\n甲\r\n\r\n' | iconv -f UTF-8 -t GBK | cmp - "gap/第一章.txt"
printf '第二章\r\n乙\r\n\r\n' | iconv -f UTF-8 -t GBK | cmp - "gap/第二章.txt"
