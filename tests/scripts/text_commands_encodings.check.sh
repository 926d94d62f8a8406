# Each file holds the replaced and cut chapter in its own encoding; the names outside GBK are
# there byte for byte.
set -e
chapter='柴门闻犬吠，新词在此。\r\nx新词y\r\n\r\n\r\n'
rare='姓名：𠀀𰻝，心情😀。新词\r\n\r\n'
printf "$chapter" | iconv -f UTF-8 -t GBK | cmp - gbk/1.txt
printf "$chapter" | cmp - utf8/1.txt
{ printf '\xEF\xBB\xBF'; printf "$chapter"; } | cmp - utf8bom/1.txt
{ printf '\xFF\xFE'; printf "$chapter" | iconv -f UTF-8 -t UTF-16LE; } | cmp - utf16le/1.txt
printf "$rare" | cmp - utf8/rare.txt
{ printf '\xEF\xBB\xBF'; printf "$rare"; } | cmp - utf8bom/rare.txt
{ printf '\xFF\xFE'; printf "$rare" | iconv -f UTF-8 -t UTF-16LE; } | cmp - utf16le/rare.txt
