# Chapter files to cut at a marker and to insert into; one read-only, one outside the list.
mkdir -p book
printf '序言\r\n第一章 正文' | iconv -f UTF-8 -t GBK > book/1.txt
printf '正文（完）广告' | iconv -f UTF-8 -t GBK > book/2.txt
printf '没有标记' | iconv -f UTF-8 -t GBK > book/3.txt
: > book/4.txt
printf '序言 第一章 只读' | iconv -f UTF-8 -t GBK > book/5.txt
chmod 444 book/5.txt
printf '0123456789' > book/6.txt
printf 'xy' > book/7.txt
printf '第一章 外面' | iconv -f UTF-8 -t GBK > outside.txt
