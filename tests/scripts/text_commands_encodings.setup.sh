# The same chapter in GBK, UTF-8, UTF-8 with a mark and UTF-16LE with a mark, and a page of
# names outside GBK (an emoji, CJK Extension B and G) in the three Unicode forms.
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
