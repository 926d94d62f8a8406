# Every file is back byte for byte, but the page changed by hand after the second batch.
set -e
orig="$HOME_DIR/../orig"
for f in "$orig"/*; do
  name="$(basename "$f")"
  [ "$name" = "页面.htm" ] && continue
  cmp "$f" "book/$name" || { echo "not restored: $name"; exit 1; }
done
printf '我的改动\r\n' | iconv -f UTF-8 -t GBK | cmp - book/页面.htm
ls "$HOME_DIR/改写日记" | grep -c '^rw' | grep -qx 3
