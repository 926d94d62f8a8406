set -e
fail() { echo "check failed: $*"; exit 1; }
[ "$(cat w/z.txt)" = Z ] || fail "z.txt is not the file it was"
[ "$(cat w/b.txt)" = A ] || fail "b.txt is not the former a.txt"
[ "$(cat w/c.txt)" = C ] || fail "c.txt is not back"
[ ! -e w/a.txt ] || fail "the undo made an a.txt"
day=$(date +%Y-%-m-%-d)
printf '[new-old]\r\n%s/w/d.txt=%s/w/c.txt\r\n\r\n' "$START_DIR" "$START_DIR" | cmp - "$HOME_DIR/改名日记/ren${day}x2.ini" || fail "the first journal holds more than its one step"
