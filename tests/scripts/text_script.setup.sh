# A Traditional chapter in UTF-8 and in Big5, a Simplified one in GBK, a file that is no text,
# and a copy of them as they were.
trad='第一章 風雲\r\n　　他的頭髮很長，住在山裡面的小屋裏。\r\n這本書說的是一個關於愛情的故事。\r\n'
simp='第一章 风云\r\n　　他的头发很长，住在山里面的小屋里。\r\n这本书说的是一个关于爱情的故事。\r\n'
mkdir -p utf8 big5 gbk
printf "$trad" > utf8/trad.txt
printf "$trad" | iconv -f UTF-8 -t BIG5 > big5/trad.txt
printf "$simp" | iconv -f UTF-8 -t GBK > gbk/simp.txt
printf '頭髮\0\x01\x02' > gbk/notes.bin
mkdir -p before
cp -r utf8 big5 gbk before/
