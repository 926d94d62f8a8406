set -e
[ "$(cat w/a.txt)" = at ] && [ "$(cat w/a.jpg)" = aj ] && [ "$(cat w/b.txt)" = bt ]
[ ! -e w/a ] && [ ! -e w/b ]
w="$START_DIR/w"
printf '[filename]\r\nna1=%s/a/a.jpg\r\ndi1=%s/a\r\nna2=%s/a/a.txt\r\ndi2=%s/a\r\nna3=%s/b/b.txt\r\ndi3=%s/b\r\n' \
  "$w" "$w" "$w" "$w" "$w" "$w" | cmp - "$HOME_DIR/last.ini"
