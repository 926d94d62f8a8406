set -e
fail() { echo "check failed: $*"; exit 1; }
for d in new old; do
  after=$(cd $d && for f in *; do printf '%s %s\n' "$f" "$(md5sum < "$f")"; done)
  [ "$after" = "$(cat $d.before)" ] || fail "the undo did not give $d back: $after"
done
day=$(date +%Y-%-m-%-d)
journal="$HOME_DIR/改名日记/ren${day}x2.ini"
[ "$(grep -c '=' "$journal")" = 2 ] || fail "the journal holds more than the two renames: $(iconv -f GBK -t UTF-8 "$journal")"
! iconv -f GBK -t UTF-8 "$journal" | grep -q '2.txt=' || fail "the refused log reached the journal"
