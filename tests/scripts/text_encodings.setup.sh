# The same chapter in four folders, once in each encoding a Chinese text file may have: GBK,
# UTF-8, UTF-8 with a byte-order mark and UTF-16LE (with its mark, as Notepad writes it). The
# Unicode folders also hold a page of names outside GBK (an emoji, CJK Extension B and G).
chapter='第一章 风雪夜归人\r\n　　柴门闻犬吠，旧词在此。\r\nx旧词y\r\n'
rare='姓名：𠀀𰻝，心情😀。旧词\r\n'
mkdir -p gbk utf8 utf8bom utf16le
printf "$chapter" | iconv -f UTF-8 -t GBK > gbk/1.txt
printf "$chapter" > utf8/1.txt
printf "$rare" > utf8/rare.txt
{ printf '\xEF\xBB\xBF'; printf "$chapter"; } > utf8bom/1.txt
{ printf '\xEF\xBB\xBF'; printf "$rare"; } > utf8bom/rare.txt
{ printf '\xFF\xFE'; printf "$chapter" | iconv -f UTF-8 -t UTF-16LE; } > utf16le/1.txt
{ printf '\xFF\xFE'; printf "$rare" | iconv -f UTF-8 -t UTF-16LE; } > utf16le/rare.txt
mkdir -p before
cp -r gbk utf8 utf8bom utf16le before/
