mkdir -p pics
printf 'http://server/pics/a.jpg\r\nhttp://server/pics/c.jpg\r\n' > downloaded.txt
