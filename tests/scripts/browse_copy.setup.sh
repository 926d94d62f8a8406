mkdir -p 书/卷一 out
printf 'a' > 书/甲.txt
printf 'b' > 书/卷一/乙.txt
printf 'old' > out/甲.txt
