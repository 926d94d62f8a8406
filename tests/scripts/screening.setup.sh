# Small folders to screen (GBK): how often 第 occurs, line lengths, first lines, names alike.
set -e
g() { iconv -f UTF-8 -t GBK; }
mkdir -p count lines first alike table
printf '没有' | g > count/0.txt
printf '第一第二' | g > count/2.txt
printf '第第第第第' | g > count/5.txt
: > count/empty.txt
long=$(printf '%0110d' 0)
printf '%s\r\n%s\r\n%s' "$long" "$(printf '%040d' 0)" "$(printf '%0200d' 0)" > lines/a.txt
printf '%s1\r\nshort\r\n' "$long" > lines/b.txt
: > lines/c.txt
printf '%03000d' 0 > lines/d.txt
printf '\r\n正文' | g > first/a.txt
printf '第一章 山门\r\n正文' | g > first/b.txt
printf '第一章　山门\n正文' | g > first/c.txt
printf '序\r\n正文' | g > first/d.txt
: > first/e.txt
printf 'no line end' > first/f.txt
for n in abcd1 abcd2 xy abcd3 efgh1; do printf 'x' > "alike/$n"; done
printf 'ABCDEFG' > table/book.txt
