set -e
fail() { echo "check failed: $*"; exit 1; }
[ -f "book/第一章.txt" ] || fail "renamed: $(ls book)"
[ -f "book/ 2.txt" ] || fail "marked: $(ls book)"
printf 'edited\r\n' | cmp -s - book/3.txt || fail "saved: $(od -c book/3.txt)"
printf '\xb5\xda\xd2\xbb\xd0\xd0\xb5\xda\xb6\xfe\xd0\xd0\r\n' | cmp -s - "$HOME_DIR/cutboard.txt" || fail "cutboard: $(od -c "$HOME_DIR/cutboard.txt")"
printf '*****\xb5\xda\xd2\xbb\xd0\xd0\r\n\xb5\xda\xb6\xfe\xd0\xd0\r\n' | cmp -s - "$HOME_DIR/cutboard1.txt" || fail "cutboard1: $(od -c "$HOME_DIR/cutboard1.txt")"
[ "$(cat "$HOME_DIR/listbox4xS.txt" | wc -l)" = 4 ] || fail "list: $(cat "$HOME_DIR/listbox4xS.txt")"
