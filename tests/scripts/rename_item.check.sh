set -e
fail() { echo "check failed: $*"; exit 1; }
[ "$(cat items/B.txt items/B.HTM items/B.JPEG items/B.C.txt items/F.txt)" = abcde ] || fail "items: $(ls items)"
[ "$(cat byList/b.txt)" = 1 ] || fail "byList"
[ "$(cat parents/第一/one.txt parents/第二/two.txt)" = 12 ] || fail "parents: $(ls parents)"
