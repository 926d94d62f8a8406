set -e
printf '\r\n\r\none\r\n\r\ntwo\r\n' | cmp - "lib/三国.txt"
printf '\r\n\r\nwater\r\n' | cmp - "lib/水浒.txt"
# the file that was in the way is kept in the rewrite journal
grep -rlx kept "$HOME_DIR/改写日记" >/dev/null
