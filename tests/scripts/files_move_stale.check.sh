set -e
fail() { echo "check failed: $*"; exit 1; }
[ "$(cat src/a.txt)" = A ] || fail "a.txt is not back"
[ "$(cat dest/gone.txt)" = "the target folder own" ] || fail "the target folder's gone.txt was moved"
[ ! -e src/gone.txt ] || fail "a gone.txt came into the source"
printf '[new-old]\r\n%s/dest/a.txt=%s/src/a.txt\r\n\r\n' "$START_DIR" "$START_DIR" | cmp - "$HOME_DIR/移动日记/fd2.ini" ||
  fail "the journal holds more than the move that took place"
