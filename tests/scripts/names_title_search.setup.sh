# Saved web pages (GBK): titles, headings, and one page without either.
set -e
mkdir -p web
g() { iconv -f UTF-8 -t GBK; }
printf '<html><head><TITLE>My Page</TITLE></head>\r\n<h2>Part Two</h2>\r\n<p>第一章 风起云涌</p>\r\n' | g > web/a.htm
printf '<html><head><title>雪山飞狐</title></head>\r\n<p>卷首语</p>\r\n' | g > web/b.htm
printf '<p>没有标题的页面</p>\r\n<h2>附录</h2>\r\n' | g > web/c.htm
