# Every file is back byte for byte.
set -e
for f in utf8/trad.txt big5/trad.txt gbk/simp.txt gbk/notes.bin; do
  cmp "$f" "before/$f"
done
