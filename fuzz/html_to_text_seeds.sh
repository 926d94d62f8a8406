# Seeds for html_to_text_fuzz: option bytes, piece size and mark length, then a page.
set -e
out="$1"
page='<html><head><title>t</title><script>var a="<p>";</script><style>p{}</style></head>
<body><p>第一章&nbsp;开始&lt;&gt;&amp;&#31532;&#x7b2c;</p>
<br>　　行一
　　行二<div>&quot;引号&quot;</div><!-- 注释 --><a href="x.htm">链接</a>
</body></html>'
n=0
for flags in '\x01' '\x3f' '\x0a' '\x24' '\x00'; do
  for mode in '\x00' '\x01' '\x02'; do
    n=$((n + 1))
    { printf "$flags$mode"'\x9c\x08\x01'; printf '%s' "$page" | iconv -f UTF-8 -t GB18030; } > "$out/page$n"
  done
done
{ printf '\x01\x02\x00\x10\x02'; printf '%s' "<b>第</b>中间<i>章</i>" | iconv -f UTF-8 -t GB18030; } > "$out/marks"
