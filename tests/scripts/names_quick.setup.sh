# Twelve chapter files, each holding its number; 第十二章 with a raw GBK name. Then 001 ... 010.
set -e
mkdir -p chapters numbered
n=1
for c in 一 二 三 四 五 六 七 八 九 十 十一; do printf '%s' "$n" > "chapters/第${c}章.txt"; n=$((n + 1)); done
printf '12' > "chapters/$(printf '\xb5\xda\xca\xae\xb6\xfe\xd5\xc2').txt"   # 第十二章 in GBK bytes
for i in 1 2 3 4 5 6 7 8 9 10; do printf '%s' "$i" > "numbered/$(printf '%03d' "$i").txt"; done
mkdir -p mixed
printf 'a' > mixed/abc.htm
printf 'b' > mixed/第二回.doc
