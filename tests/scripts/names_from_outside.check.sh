set -e
fail() { echo "check failed: $*"; exit 1; }
[ ! -e a/ESCAPED ] || fail "a folder was made four levels up"
[ -f a/b/c/d/music/ESCAPED/song.mp3 ] || fail "the song is not in the folder named by its title"
[ ! -e a/b/c/d/up ] && [ ! -e a/b/c/d/music/up ] || fail "a typed path made a folder"
[ "$(cat outside.txt)" = O ] && [ ! -e list/in.txt ] || fail "a file was pulled in from outside"
[ ! -e a-out.txt ] && [ "$(cat list/a.txt)" = A ] || fail "a listed file was pushed out"
[ "$(cat list/c.txt)" = B ] || fail "b.txt was not renamed"
[ ! -e escaped.txt ] && [ ! -e backup/escaped.txt ] || fail "the backup wrote outside its folder"
[ "$(cat backup/inner/sub/g.txt)" = G ] || fail "the backup of g.txt is missing"
