set -e
fail() { echo "check failed: $*"; exit 1; }
[ "$(cat w/z.txt)" = Z ] || fail "z.txt is not the file it was"
[ "$(cat w/b.txt)" = A ] || fail "b.txt is not the former a.txt"
[ ! -e w/a.txt ] || fail "the undo made an a.txt"
day=$(date +%Y-%-m-%-d)
printf '[new-old]\r\n\r\n' | cmp - "$HOME_DIR/改名日记/ren${day}x1.ini" || fail "the first journal holds a step"
