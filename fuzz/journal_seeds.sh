# Seeds for journal_fuzz: rename and move journals as the program writes them, "@" standing for
# the target's own folder, with the names that once broke restores.
set -e
out="$1"
gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GB18030; }
printf '[new-old]\r\n@/d/x.txt=@/d/a.txt\r\n@/d/y.txt=@/d/b.txt\r\n\r\n' > "$out/plain"
printf '[new-old]\r\n@/d/b.txt=@/d/a.txt\r\n@/d/a.txt=@/d/b.txt\r\n\r\n' > "$out/exchange"
printf '[new-old]\r\n@/d/c.txt=@/d/a.txt\r\n@/d/a.txt=@/d/b.txt\r\n\r\n' > "$out/chain"
printf '[new-old]\r\n@/d/=x.txt=@/d/=y.txt\r\n@/d/sp = eq.txt=@/d/sp = q.txt\r\n@/d/a=b.txt=@/d/a=c.txt\r\n\r\n' > "$out/equals"
{ printf '[new-old]\r\n@/d/'; gbk '第1章'; printf '.txt=@/d/'; gbk '第一章'; printf '.txt\r\n@/d/n.txt=@/d/'; gbk '第二章';
  printf '.txt\r\n[old-coding]\r\n1=gbk\r\n2=gbk\r\n\r\n'; } > "$out/gbk"
printf '[new-old]\r\n@/e/c.txt=@/d/c.txt\r\n@/e/none.txt=@/d/none.txt\r\n\r\n' > "$out/move"
printf '[new-old]\r\nvictim=moved\r\n@/d/a.txt\r\n[x]\r\n@/d/b.txt=@/d/z.txt\r\n' > "$out/broken"
printf '[New-Old]\r\n  @/d/a.txt = @/d/q.txt  \r\n@/d/a=@/e\r\n\r\n' > "$out/blanks"
