# Twelve chapter files, each holding its number
set -e
mkdir -p chapters
n=1
for c in 一 二 三 四 五 六 七 八 九 十 十一 十二; do printf '%s' "$n" > "chapters/第${c}章.txt"; n=$((n + 1)); done
