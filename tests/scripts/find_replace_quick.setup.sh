# A book of GBK chapter files for the quick replacement, with the awkward ones beside them: a
# file without the find text, an empty one, a read-only one, an MP3 and a file outside the list.
mkdir -p book
printf '第一章 旧词\r\nx旧词y 旧词\r\n' | iconv -f UTF-8 -t GBK > book/1.txt
printf '没有\r\n' | iconv -f UTF-8 -t GBK > book/2.txt
: > book/3.txt
printf '旧词在此\r\n' | iconv -f UTF-8 -t GBK > book/4.txt
chmod 444 book/4.txt
printf 'ID3\000旧词' | iconv -f UTF-8 -t GBK > book/5.mp3
printf 'aXbXc' > book/6.txt
printf 'aab' > book/7.txt
printf '旧词\r\n' | iconv -f UTF-8 -t GBK > outside.txt
mkfifo book/pipe.txt   # a pipe listed as a file: never waited on
