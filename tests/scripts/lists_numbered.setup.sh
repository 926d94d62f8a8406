mkdir -p dl pages
printf 'see <a href="http://a.cn/1.htm">x</a> and http://b.cn/2.htm\r\n' > pages/one.txt
printf 'nothing here\r\n' > pages/two.txt
