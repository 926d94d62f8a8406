mkdir -p src dest
printf 'A' > src/a.txt
printf 'B' > src/b.txt
printf 'C' > "src/$(printf '\xb5\xda\xd2\xbb\xd5\xc2').txt"   # 第一章.txt in GBK bytes
