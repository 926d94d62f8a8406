mkdir -p ads "ads/上海"
printf '上海的广告\r\n' | iconv -f UTF-8 -t GBK > ads/a.txt
printf 'nothing\r\n' > ads/b.txt
printf '上海' | iconv -f UTF-8 -t GBK > ads/c.txt
printf 'first' > "ads/上海/c.txt"   # in the way of a move
