# A book in three chapter files, GBK text with CR LF line ends.
mkdir -p book
printf '\xb5\xda\xd2\xbb\xd5\xc2 \xbf\xaa\xca\xbc\r\nline one\r\n' > book/1.txt
printf 'two\r\n' > book/2.txt
printf 'three\tend\r\n' > book/3.txt
