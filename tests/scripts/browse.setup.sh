# A folder of GBK-named chapter files (raw GBK bytes on disk) and UTF-8 names, sub-folders a and b.c
mkdir -p books/a books/b.c books/a/deep
printf 'x' > "books/$(printf '\xb5\xda\xd2\xbb\xd5\xc2').txt"   # 第一章.txt in GBK bytes
printf 'x' > "books/第二章.txt"
printf 'x' > books/readme
printf 'x' > "books/x]"
printf 'x' > books/a/one.TXT
printf 'x' > books/a/deep/two.txt
printf 'x' > books/a/deep/three.htm
