# The renamed files keep their contents
set -e
[ "$(cat zhongguo.txt)" = a ]
[ "$(cat di1zhang.txt)" = b ]
[ "$(cat abc1.txt)" = c ]
[ "$(ls | wc -l)" = 3 ]
