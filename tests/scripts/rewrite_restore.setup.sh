# A folder as a new user has it: chapter texts, a readme, MP3 files with tags and saved pages.
# The originals are kept beside the folders, for the check.
set -e
gen="$(dirname "$0")/../media/make_samples.py"
mkdir -p book
cd book
for n in 一 二 三; do printf '第%s章 远行\r\n\r\n　　他抬头望了望天色，说道：走吧。\r\n' "$n" | iconv -f UTF-8 -t GBK > "第${n}章.txt"; done
printf 'readme: 本书共三章\r\n' | iconv -f UTF-8 -t GBK > readme.txt
python3 "$gen" mp3 歌一.mp3 --frames 4 --tag "Song" "Singer" "月亮之歌" "2005" "Track 05"
python3 "$gen" mp3 歌二.mp3 --frames 4 --tag "Other" "" "" "" ""
printf '<html><head><meta charset="gbk"><title>目录</title></head><body><a href="第一章.txt">第一章</a></body></html>\r\n' | iconv -f UTF-8 -t GBK > 目录.htm
printf '<html><body><p>正文&amp;注释</p><img src="a.gif"></body></html>\r\n' | iconv -f UTF-8 -t GBK > 页面.htm
mkdir -p "$HOME_DIR/../orig"
cp -a . "$HOME_DIR/../orig/"
