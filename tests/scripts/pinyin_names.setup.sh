# Three names in raw GBK bytes: 中国.txt, 第①章.txt, 给ABC-1.txt
printf 'a' > "$(printf '\xd6\xd0\xb9\xfa').txt"
printf 'b' > "$(printf '\xb5\xda\xa2\xd9\xd5\xc2').txt"
printf 'c' > "$(printf '\xb8\xf8')ABC-1.txt"
