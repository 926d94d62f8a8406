set -e
printf '%s/pics/b.jpg\r\n\r\n' "$START_DIR" | cmp - "$HOME_DIR/fz.txt"
printf '%s/pics/a.jpg\r\n\r\n' "$START_DIR" | cmp - "$HOME_DIR/listbox2S.txt"
printf '%s/pics\r\n%s/more\r\n%s/pics\r\n%s/more\r\n' "$START_DIR" "$START_DIR" "$START_DIR" "$START_DIR" | cmp - "$HOME_DIR/dir.txt"
