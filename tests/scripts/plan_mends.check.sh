set -e
fail() { echo "check failed: $*"; exit 1; }
[ "$(cat keys/notes)" = n ] || fail "the file notes went with a row of names"
[ "$(cat keys/txt)" = t ] || fail "the file txt went with a row of extensions"
[ "$(cat keys/notes.txt)" = N ] || fail "notes.txt"
[ "$(cat keys/B.txt)" = A ] || fail "a.txt was not renamed to B.txt"
