# Chapter files whose first lines are their headings (GBK); one headed 第三回 instead of 第…章,
# and a title holding a slash.
set -e
mkdir -p chapters
g() { iconv -f UTF-8 -t GBK; }
printf '第一章 少年之游\r\n他出门了。\r\n' | g > chapters/001.txt
printf '书名：江湖\r\n第二章 初出茅庐\r\n山下有河。\r\n' | g > chapters/002.txt
printf '第十二章 初入江湖\r\n城里人多。\r\n' | g > chapters/003.txt
printf '第三回 风雪夜归\r\n雪下了一夜。\r\n' | g > chapters/004.txt
printf '第二十一章 雪中/归途\r\n到家了。\r\n' | g > chapters/005.txt
