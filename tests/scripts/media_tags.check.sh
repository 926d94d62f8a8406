# Only the tag's bytes changed: the audio before it is as it was, and a file without a tag got
# 128 bytes more. The batches of writes are kept for a restore.
set -e
cd mp3
size() { stat -c %s "$1"; }
[ "$(size tagged.mp3)" = $((4 * 417 + 128)) ]
[ "$(size 第一首.mp3)" = $((4 * 417 + 128)) ]
[ "$(size short.mp3)" = $((60 + 128)) ]
cmp -n $((4 * 417)) tagged.mp3 "$START_DIR/audio-4.raw"
cmp -n $((4 * 417)) 第一首.mp3 "$START_DIR/audio-4.raw"
[ "$(printf '第一章\r\n')" = "$(cat notes.txt)" ]
# the new tag of 第一首.mp3: header, title, blank fields, year 99 and two blanks, genre 255
tail -c 128 第一首.mp3 | head -c 3 | grep -qx TAG
[ "$(tail -c 35 第一首.mp3 | head -c 4)" = "99  " ]
[ "$(tail -c 1 第一首.mp3 | od -An -tu1 | tr -d ' ')" = 255 ]
[ "$(tail -c 35 tagged.mp3 | head -c 4)" = "9905" ]
# two batches of rewrites: one per write command
[ "$(ls "$HOME_DIR/改写日记" | wc -l)" = 2 ]
