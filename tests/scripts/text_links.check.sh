# Nothing outside the browsed folder was written; inside, the commands did their work
set -e
fail() { echo "check failed: $*"; exit 1; }
printf '<p>secret</p>\r\n' | cmp - outside/secret.htm || fail "written through books/out.htm"
printf 'alpha outside\r\n' | cmp - outside/note.txt || fail "written through books/note.txt"
printf 'victim\r\n' | cmp - outside/victim.txt || fail "merged through books/sub.txt"
[ -L books/out.htm ] && [ -L books/note.txt ] && [ -L books/sub.txt ] || fail "a link was replaced"
printf '甲\r\n' | iconv -f UTF-8 -t GBK | cmp - books/a.htm || fail "books/a.htm not converted"
printf 'beta\r\n\r\n' | cmp - books/b.txt || fail "books/b.txt not replaced through the link inside"
