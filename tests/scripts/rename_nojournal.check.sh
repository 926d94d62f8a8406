set -e
[ "$(cat books/a.txt)" = a ] && [ ! -e books/b.txt ] || { echo "check failed: $(ls books)"; exit 1; }
[ "$(cat "$HOME_DIR/改名日记")" = "not a folder" ] || { echo "check failed: the file in the way changed"; exit 1; }
