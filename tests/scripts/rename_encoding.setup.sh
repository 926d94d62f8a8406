# Names as unpacked from a Windows archive: GBK bytes. 第1章.txt and 第2章.txt in
# GBK, a name whose bytes are no GBK at all, a plain ASCII name and 序.txt in UTF-8 already.
mkdir -p gbk
printf 'A' > "gbk/$(printf '\xb5\xda1\xd5\xc2').txt"
printf 'B' > "gbk/$(printf '\xb5\xda2\xd5\xc2').txt"
printf 'C' > "gbk/$(printf 'bad\xff\xfe').txt"
printf 'D' > gbk/plain.txt
printf 'E' > "gbk/$(printf '\xe5\xba\x8f').txt"
# What the folder looked like, byte for byte, for the check after the restore
(cd gbk && ls -f | LC_ALL=C sort | od -An -c) > "$HOME_DIR/before.names"
# The journal the conversion will write, under a fixed name for the restore dialog's answer
ln -s "$HOME_DIR/改名日记/ren$(date +%Y-%-m-%-d)x2.ini" gbk.journal
