set -e
[ -z "$(ls -A n)" ]
n="$START_DIR/n"
printf '[filename]\r\ndi1=%s/1.\r\ndi2=%s/2.\r\ndi3=%s/3.\r\n' "$n" "$n" "$n" | cmp - "$HOME_DIR/second.ini"
grep -q "^di3=$n/3" "$HOME_DIR/first.ini"
