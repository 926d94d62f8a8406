set -e
printf '\r\n\r\nno line end\r\n\xbc\xd7\r\n' | cmp - out/plain.txt
printf '\r\n10001_\xc6\xaa\r\n\xd2\xd2\r\n' | cmp - out/old.txt
# the old content is kept for the restore
grep -rl --include='*' -e "$(printf '\xbe\xc9')" "$HOME_DIR/改写日记" >/dev/null
[ "$(ls out | sort | tr '\n' ' ')" = "all.txt old.txt plain.txt " ]
