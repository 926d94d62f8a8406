# Two chapter files for the re-split of every listed file.
mkdir -p book
printf '一。二。' | iconv -f UTF-8 -t GBK > book/1.txt
printf '三。\r\n' | iconv -f UTF-8 -t GBK > book/2.txt
