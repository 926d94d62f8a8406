# Every file is back byte for byte, but the UTF-16LE chapter the editor saved, which is
# UTF-16LE still, with its mark.
set -e
for f in gbk/1.txt utf8/1.txt utf8/rare.txt utf8bom/1.txt utf8bom/rare.txt utf16le/rare.txt; do
  cmp "$f" "before/$f"
done
{ printf '\xFF\xFE'; printf '改过😀\r\n\r\n' | iconv -f UTF-8 -t UTF-16LE; } | cmp - utf16le/1.txt
