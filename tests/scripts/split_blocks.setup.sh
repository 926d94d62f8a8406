mkdir -p src out
# 10,000 lines; the lines that start the second and third blocks are empty, and "same" repeats
# all through the file: a cut that searched for those lines' text would land elsewhere
awk 'BEGIN { for (i = 0; i < 10000; i++) { if (i == 3500 || i == 7000) printf "\r\n"; else if (i % 7 == 0) printf "same\r\n"; else printf "line %d\r\n", i } }' > src/big.txt
awk 'BEGIN { for (i = 0; i < 7000; i++) printf "m%d\r\n", i }' > src/mid.txt
awk 'BEGIN { for (i = 0; i < 3500; i++) printf "s%d\r\n", i }' > src/small.txt
awk 'BEGIN { for (i = 0; i < 5000; i++) printf "a%d\r\n", i }' > src/after.txt
: > src/empty.txt
printf 'x\0y\r\n' > src/bin.txt
mkdir src/folder.txt
