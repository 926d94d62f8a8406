# A folder of Traditional names: UTF-8 ones, one in GBK bytes (as unpacked from an archive),
# two that both become 头发.txt in Simplified, a plain ASCII one, and one Simplified already.
mkdir -p trad
for n in '頭髮.txt' '頭發.txt' '裡面的書.txt' '第一章 風雲.txt' 'abc.txt' '简体.txt'; do
  printf '%s' "$n" > "trad/$n"
done
printf 'gbk' > "trad/$(printf '雲海' | iconv -f UTF-8 -t GBK).txt"
# What the folder looked like, byte for byte, for the check after the restores
(cd trad && for f in *; do printf '%s=' "$f"; cat "$f"; echo; done | LC_ALL=C sort | od -An -c) > "$HOME_DIR/before.names"
