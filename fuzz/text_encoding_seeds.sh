#!/usr/bin/env bash
# Seeds for text_encoding_fuzz: one text in GBK, UTF-8 with and without a mark, UTF-16 both ways
# and Big5, with an emoji and a rare character outside GBK where the encoding holds them.
set -euo pipefail
out="$1"
mkdir -p "$out"
text='第一章 风雪夜归人，柴门闻犬吠。'
rare='𠀀鿰😀'
printf '%s\r\n' "$text" | iconv -t GBK > "$out/gbk"
printf '%s%s\r\n' "$text" "$rare" > "$out/utf8"
printf '\xEF\xBB\xBF%s%s\r\n' "$text" "$rare" > "$out/utf8-bom"
{ printf '\xFF\xFE'; printf '%s%s\r\n' "$text" "$rare" | iconv -t UTF-16LE; } > "$out/utf16le"
{ printf '\xFE\xFF'; printf '%s\r\n' "$text" | iconv -t UTF-16BE; } > "$out/utf16be"
printf '%s\r\n' '第一章 風雪夜歸人，柴門聞犬吠。' | iconv -t BIG5 > "$out/big5"
printf '<meta charset="big5">%s' '風雪夜歸人' | iconv -t BIG5 > "$out/page-big5"
printf '\xFF\xFE\x00\xD8A\x00' > "$out/lone-surrogate"
