set -e
page="$(iconv -f GBK -t UTF-8 log.htm)"
grep -q '<meta http-equiv="Content-Type" content="text/html; charset=gbk">' log.htm
# the text escaped, line by line, its blanks kept
for want in '<p>标题 A&amp;B</p>' '<p>  &lt;b&gt;粗&lt;/b&gt; &quot;引号&quot;</p>' '<p><br></p>' '<p>末行</p>' \
    'font-family: "宋体"; font-size: 14pt; color: #008080;' 'background-color: #f0f0f0;' '<title>log</title>'; do
  printf '%s' "$page" | grep -qF -- "$want" || { echo "log.htm lacks: $want"; printf '%s\n' "$page"; exit 1; }
done
# each page holds its own text alone; an empty text gives an empty page over the older one
grep -q '<p>second</p>' a..htm && ! grep -q '末行' a..htm
! grep -q '<p>' empty.htm && ! grep -q 'older page' empty.htm
test ! -e song.htm
# a page that would be written over its own text is left alone
printf 'keep <b>\r\n' | cmp - page.htm
ls "$HOME_DIR"/改写日记/*/rw*.ini >/dev/null
