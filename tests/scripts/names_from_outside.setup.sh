# Names that try to leave their folder: an MP3 title, old=new lines on either side, and the
# relative paths of a backup. Everything outside the folders worked in must stay as it is.
set -e
gen="$(dirname "$0")/../media/make_samples.py"
mkdir -p a/b/c/d/music list backup/inner src
python3 "$gen" mp3 a/b/c/d/music/song.mp3 --frames 4 --tag "../../../../ESCAPED" "x" "" "" ""
printf 'A' > list/a.txt
printf 'B' > list/b.txt
printf 'O' > outside.txt
printf 'F' > src/f.txt
printf 'G' > src/g.txt
