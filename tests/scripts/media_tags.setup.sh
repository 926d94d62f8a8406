# MP3 files made here: tagged, tagged with a lower-case header, without a tag, shorter than a
# tag, with fields full to their last byte, and with a character cut at a field's end.
set -e
gen="$(dirname "$0")/../media/make_samples.py"
mkdir -p mp3
cd mp3
python3 "$gen" mp3 tagged.mp3 --frames 4 --tag "Song" "Singer" "月亮之歌" "2005" "Track 05"
python3 "$gen" mp3 lower.mp3 --header tag --tag "Lower Case" "" "" "" ""
python3 "$gen" mp3 第一首.mp3 --frames 4
python3 "$gen" short short.mp3 60
python3 "$gen" mp3 full.mp3 --pad space --tag "abcdefghijklmnopqrstuvwxyz0123" "一二三四五六七八九十百千万亿兆" "" "1999" ""
python3 "$gen" mp3 cut.mp3 --tag "a一二三四五六七八九十百千万亿兆" "x" "" "" ""
python3 "$gen" mp3 "$START_DIR/audio-4.raw" --frames 4
printf '第一章\r\n' > notes.txt
