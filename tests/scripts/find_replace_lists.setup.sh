# Chapter files for the replacement lists, and the list "bt.txt" in the program folder.
mkdir -p book
printf '甲乙丙\r\n' | iconv -f UTF-8 -t GBK > book/1.txt
printf '<b>甲</b>\r\n' | iconv -f UTF-8 -t GBK > book/2.htm
printf '丁\r\n' | iconv -f UTF-8 -t GBK > book/3.txt
printf 'F.F.F.F' > book/4.txt
printf 'F' > book/5.txt
printf '甲->乙\r\n乙->丙\r\n跳过->\r\n' | iconv -f UTF-8 -t GBK > "$HOME_DIR/bt.txt"
mkdir -p pages
printf '<p>甲</p>\r\n' | iconv -f UTF-8 -t GBK > pages/a.htm
printf '乙\r\n' | iconv -f UTF-8 -t GBK > pages/b.txt
