set -e
fail() { echo "check failed: $*"; exit 1; }
after=$(find . -type f ! -name '*.before' | sort | while read -r f; do printf '%s %s\n' "$f" "$(md5sum < "$f")"; done)
[ "$after" = "$(cat tree.before)" ] || fail "the restore did not give the files back: $after"
journal="$HOME_DIR/移动日记/fd5.ini"
[ "$(grep -c '=' "$journal")" = 5 ] || fail "the journal holds other steps: $(iconv -f GBK -t UTF-8 "$journal")"
! iconv -f GBK -t UTF-8 "$journal" | grep -q -e 'y/b.txt' -e 'z/q.txt' || fail "a refused item reached the journal"
