# Seeds for list_file_fuzz: list files as the program writes them, and other line ends.
set -e
out="$1"
printf '/a/b.txt\r\n/c/d.txt\r\n\r\n' > "$out/paths.txt"
printf '%s\r\n%s\r\n\r\n' "第一章" "第二章" | iconv -f UTF-8 -t GB18030 > "$out/gbk.txt"
printf 'a\nb\rc\r\n\r\n\n' > "$out/mixed.txt"
printf 'no end' > "$out/noend.txt"
