# Chapters, a cover picture and three MP3 files in one folder; a second folder whose picture has
# no number at all. The state before is kept to compare byte for byte after the restore.
set -e
mkdir -p mixed cover
for c in 一 二 三 四; do printf 'chapter %s' "$c" > "mixed/第${c}章.txt"; done
for i in 1 2 3; do printf 'ID3 song %s' "$i" > "mixed/0$i 歌.mp3"; done
printf 'BM picture' > mixed/封面1.bmp
printf 'BM' > cover/配图.bmp
printf 'one' > cover/第一章.txt
(cd mixed && for f in *; do printf '%s %s\n' "$f" "$(md5sum < "$f")"; done) > mixed.before
