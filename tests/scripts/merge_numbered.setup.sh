mkdir -p books out
printf '\xbc\xd7\r\n' > books/a.txt          # 甲
printf '\xd2\xd2\r\n' > books/b.txt          # 乙
printf 'no line end' > books/c.txt
printf 'ID3\0\0\0binary' > books/song.mp3
printf '\xbe\xc9' > out/old.txt              # 旧
mkfifo books/pipe.txt                        # unreadable as a file: never waited on
mkdir books/folder.txt
