set -e
fail() { echo "check failed: $*"; exit 1; }
[ ! -e "/f.txt=" ] || fail "the undo made /f.txt= at the root"
[ "$(cat 'S/x=/f.txt')" = f ] || fail "f.txt is not back"
[ "$(cat D/x)" = keep ] || fail "D/x was moved"
[ ! -e 'D/x=/f.txt' ] || fail "f.txt is still in D"
