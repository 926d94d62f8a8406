# A text with the characters HTML reserves, an empty text whose page name is taken by an older
# page, and a file that is not text.
printf '标题 A&B\r\n  <b>粗</b> "引号"\r\n\r\n末行' | iconv -f UTF-8 -t GBK > log.txt
printf 'second\r\n' > a.text
: > empty.txt
printf 'older page\r\n' > empty.htm
printf 'ID3\0\0' > song.txt
printf 'keep <b>\r\n' > page.htm
