# Files to merge, some of them the very files a merge writes into
mkdir -p books/part
printf 'one\r\n' > books/m1.txt
printf 'two\r\n' > books/m2.txt
printf 'p1\r\n' > books/part/1.txt
printf 'whole\r\n' > books/part.txt
