# A folder whose names and extensions also name files of it: notes.txt beside notes and txt.
set -e
mkdir -p keys
printf 'N' > keys/notes.txt
printf 'n' > keys/notes
printf 't' > keys/txt
printf 'A' > keys/a.txt
# Files whose names end in "]" beside a folder
mkdir -p brackets/d
printf 'b' > 'brackets/[b]'
printf 'c' > 'brackets/c]'
