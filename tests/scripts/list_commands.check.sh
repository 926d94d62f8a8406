set -e
fail() { echo "check failed: $*"; exit 1; }
# Ctrl+Delete took the two read-only files from the disk; Delete alone took nothing
[ "$(ls six | tr '\n' ' ')" = "f0.txt f2.txt f4.txt f5.txt " ] || fail "six: $(ls six | tr '\n' ' ')"
# F5: every extension zip, with a journal
[ "$(cat keys/a.zip keys/b.zip)" = ab ] || fail "F5 batch"
ls "$HOME_DIR/改名日记"/ren*x2.ini > /dev/null || fail "F5 journal"
# The clipboard file: three lines and an empty fourth
printf '%s\r\n%s\r\n%s\r\n\r\n' "$START_DIR/keys/a.zip" "$START_DIR/keys/b.zip" "x" > "$HOME_DIR/want.fz"
cmp "$HOME_DIR/fz.txt" "$HOME_DIR/want.fz" || fail "fz.txt"
