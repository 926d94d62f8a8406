set -e
[ "$(wc -l < dl/list.lst)" = 12 ]      # the last list written there: 11 lines and the last line end
printf 'http://server/p10.jpg\r\nhttp://server/p11.jpg\r\nhttp://server/p12.jpg\r\n\r\n' | cmp - dl/five.lst
printf 'http://a.cn/01.png\r\nhttp://a.cn/02.png\r\nhttp://a.cn/03.png\r\n\r\n' | cmp - dl/1.lst
[ "$(wc -l < dl/2.lst)" = 6 ]
printf '\r\n\r\n' | cat - dl/1.lst <(printf '\r\n') dl/2.lst | cmp - dl.lst
printf '[a.cn/1]\r\n[b.cn/2]\r\n\r\n' | cmp - pages/one.lst
printf 'one_\r\none_\r\n\r\n' | cmp - pages/one.log
printf '\r\n' | cmp - pages/two.lst
printf '\r\n\r\n[a.cn/1]\r\n[b.cn/2]\r\n\r\n\r\n\r\n' | cmp - pages.lst
