# A folder with two files (one name with a blank) and a sub-folder holding a chapter
mkdir -p books/sub
printf 'first\r\n' > books/a.txt
printf 'second\r\n' > "books/b c.txt"
printf 'deep\r\n' > books/sub/deep.txt
