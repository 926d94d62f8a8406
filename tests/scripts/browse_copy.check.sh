set -e
[ "$(cat out/甲.txt)" = old ]
[ "$(cat out/卷一/乙.txt)" = b ]
