# Saved pages in GBK: one with a script and entities, one with attributes, a page for the marks
# and a text for the punctuation rules
mkdir -p pages marks
printf '<html><head><title>标题</title>\r\n<SCRIPT>var s = "<p>";</SCRIPT></head>\r\n<body><p>第一段&amp;lt;</p>\r\n\r\n\r\n<p>第二段&nbsp;</p></body></html>\r\n' | iconv -f UTF-8 -t GBK > pages/a.htm
printf '<a href="x.htm" title="T">link</a>\r\n' > pages/b.htm
printf '<a href="x.htm" title="T">link</a>\r\n' > marks/c.htm
printf '他说！”\t好\r\n' | iconv -f UTF-8 -t GBK > marks/d.txt
