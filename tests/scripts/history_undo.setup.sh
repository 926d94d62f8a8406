# A folder with a page named in GBK bytes (甲.htm), a sub-folder and a file no batch touches;
# a picture of it (names as bytes, contents) kept outside the folder; and journals as the
# commands wrote them before there was a history: no index, no companion, from 2020.
set -e
jia="$(printf '\xbc\xd7')"
mkdir -p one/sub
printf '<html><title>T</title><p>第一段</p></html>\r\n' > "one/$jia.htm"
printf 'keep\r\n' > one/keep.txt
picture() { (cd "$1" && find . -print0 | sort -z | while IFS= read -r -d '' p; do
  printf '%s\n' "$p" | od -An -tx1 | tr -d ' \n'; echo; [ -f "$p" ] && md5sum < "$p"; done); }
picture one > "$CONFIG_DIR/one.before"
declare -f picture > "$CONFIG_DIR/picture.sh"

h="$HOME_DIR"
mkdir -p "$h/改名日记" "$h/移动日记" "$h/创建日记" "$h/改写日记/rw2020-1-1-1"
printf '[new-old]\r\n/old/a/x.txt=/old/a/a.txt\r\n/old/a/y.txt=/old/a/b.txt\r\n\r\n' > "$h/改名日记/ren2020-1-1x2.ini"
printf '[new-old]\r\n/old/dest/c.txt=/old/b/c.txt\r\n\r\n' > "$h/移动日记/fd1.ini"
printf '[filename]\r\nna1=/old/c/d/d.txt\r\ndi1=/old/c/d\r\n' > "$h/创建日记/jl2020-1-1x1.ini"
printf '[rewrite]\r\n/old/e/e.htm=1\r\n[written]\r\n' > "$h/改写日记/rw2020-1-1-1/rw2020-1-1.ini"
touch -d '2020-01-01 10:00:00' "$h/改名日记/ren2020-1-1x2.ini"
touch -d '2020-01-01 10:01:00' "$h/移动日记/fd1.ini"
touch -d '2020-01-01 10:02:00' "$h/创建日记/jl2020-1-1x1.ini"
touch -d '2020-01-01 10:03:00' "$h/改写日记/rw2020-1-1-1/rw2020-1-1.ini"
