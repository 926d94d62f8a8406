# The disk after the batches and restores, and the journals byte for byte (GBK, CR LF)
set -e
day=$(date +%Y-%-m-%-d)
j="$HOME_DIR/改名日记"
fail() { echo "check failed: $*"; exit 1; }
[ "$(cat three/a.txt three/b.txt three/c.doc)" = ABC ] || fail "three files not back"
[ -z "$(ls three | grep -v -e '^a.txt$' -e '^b.txt$' -e '^c.doc$')" ] || fail "stray files in three: $(ls three)"
printf '[new-old]\r\n%s\r\n%s\r\n%s\r\n\r\n' \
  "$START_DIR/three/x.txt=$START_DIR/three/a.txt" \
  "$START_DIR/three/y.txt=$START_DIR/three/b.txt" \
  "$START_DIR/three/z.doc=$START_DIR/three/c.doc" > "$HOME_DIR/want3"
cmp "$j/ren${day}x3.ini" "$HOME_DIR/want3" || fail "three-file journal"
# 第15章 in GBK bytes
printf '[new-old]\r\n%s\xb5\xda15\xd5\xc2.txt=%s\r\n\r\n' "$START_DIR/dotted/" "$START_DIR/dotted/old.txt" > "$HOME_DIR/want1"
[ -f "dotted/第15章.txt" ] || fail "第15章.txt missing"
# Both one-item batches of the day are kept: the second journal gets a counter
cmp "$j/ren${day}x1.ini" "$HOME_DIR/want1" || fail "dotted journal"
printf '[new-old]\r\n%s=%s\r\n\r\n' "$START_DIR/bare/note2." "$START_DIR/bare/note.txt" > "$HOME_DIR/want2"
cmp "$j/ren${day}x1-2.ini" "$HOME_DIR/want2" || fail "second one-item journal"
[ "$(cat bare/note2)" = n ] || fail "bare name"
