set -e
fail() { echo "check failed: $*"; exit 1; }
after=$(cd mixed && for f in *; do printf '%s %s\n' "$f" "$(md5sum < "$f")"; done)
[ "$after" = "$(cat mixed.before)" ] || fail "the restore did not give the folder back: $after"
[ "$(ls cover | sort | tr '\n' ' ')" = "$(printf '%s ' 1.txt 配图.bmp | tr ' ' '\n' | sort | tr '\n' ' ')" ] || fail "cover: $(ls cover)"
day=$(date +%Y-%-m-%-d)
journal="$HOME_DIR/改名日记/ren${day}x8.ini"
line=$(printf '%s/mixed/004.txt=%s/mixed/第四章.txt' "$START_DIR" "$START_DIR" | iconv -f UTF-8 -t GBK)
[ "$(grep -c '=' "$journal")" = 1 ] || fail "the journal holds more than the one rename done"
grep -qF "$line" "$journal" || fail "the journal misses 第四章"
