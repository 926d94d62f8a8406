# The converted files on disk, byte for byte
set -e
expect() { # file, UTF-8 text
  printf "$2" | iconv -f UTF-8 -t GBK | cmp - "$1" || { echo "wrong content in $1:"; od -c "$1"; exit 1; }
}
expect pages/a.htm '标题\r\n第一段<\r\n第二段\r\n'
expect pages/b.htm 'link\r\n'
expect marks/c.htm 'x.htmT\r\n'
expect marks/d.txt '他说!"好\r\n\r\n'
test ! -e marks/missing.htm
