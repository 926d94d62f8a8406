set -e
fail() { echo "check failed: $*"; exit 1; }
[ "$(cd parents && find . | sort)" = "$(cat parents.before)" ] || fail "the undo did not give the folders back: $(cd parents && find . | sort)"
day=$(date +%Y-%-m-%-d)
journal="$HOME_DIR/改名日记/ren${day}x4.ini"
[ "$(grep -c '=' "$journal")" = 1 ] || fail "the journal holds more than the one rename: $(iconv -f GBK -t UTF-8 "$journal")"
[ "$(cat items/c.txt items/b.txt)" = ab ] || fail "items: $(ls items)"
