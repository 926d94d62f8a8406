set -e
[ "$(cat src/a.txt)" = A ] && [ "$(cat src/b.txt)" = B ]
# back under its name (a new name on disk is written in UTF-8)
[ "$(cat src/第一章.txt 2>/dev/null || cat "src/$(printf '\xb5\xda\xd2\xbb\xd5\xc2').txt")" = C ]
[ -z "$(ls -A dest)" ]
s="$START_DIR/src" d="$START_DIR/dest"
g="$(printf '\xb5\xda\xd2\xbb\xd5\xc2')"
printf '[new-old]\r\n%s/a.txt=%s/a.txt\r\n%s/b.txt=%s/b.txt\r\n%s/%s.txt=%s/%s.txt\r\n\r\n' \
  "$d" "$s" "$d" "$s" "$d" "$g" "$s" "$g" | cmp - "$HOME_DIR/移动日记/fd3.ini"
