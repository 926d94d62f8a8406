# Seeds for ini_fuzz: settings files as the program writes them, GBK section names included.
set -e
out="$1"
gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GB18030; }
{ printf '[文件目录]\r\nid=/a/b.txt;/c/d.txt;\r\n[字体]\r\nid=宋体\r\n[大小]\r\nid=10\r\n[前景]\r\nid=8421376\r\n[背景]\r\nid=-2147483633\r\n'; } | iconv -f UTF-8 -t GB18030 > "$out/tool.ini"
printf '[Other]\r\nx = "quoted" \r\n;comment\r\n\r\n  [ spaced ]  \r\nk=v=w\r\nno equals\r\n[other]\r\nX=2\r\n' > "$out/odd.ini"
{ printf '[filename]\r\nna1=/w/a/a.txt\r\ndi1=/w/a\r\nna2=/w/b/'; gbk '第1章'; printf '.txt\r\ndi2=/w/b\r\n'; } > "$out/creation.ini"
printf '[a]\nb=c\r[d]\re=f' > "$out/line_ends.ini"
