# A browsed folder holding links that lead out of it, to files that must stay as they are
mkdir -p books/sub outside
printf '<p>甲</p>\r\n' | iconv -f UTF-8 -t GBK > books/a.htm
printf '<p>secret</p>\r\n' > outside/secret.htm
ln -s ../outside/secret.htm books/out.htm
printf 'alpha\r\n' > books/b.txt
printf 'alpha outside\r\n' > outside/note.txt
ln -s "$PWD/outside/note.txt" books/note.txt
printf 'one\r\n' > books/sub/1.txt
printf 'victim\r\n' > outside/victim.txt
ln -s ../outside/victim.txt books/sub.txt
# a link that stays inside is followed as before
ln -s b.txt books/near.txt
