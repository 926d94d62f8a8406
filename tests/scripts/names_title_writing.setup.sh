# Text files to get title lines (one empty, one not text) and web pages to get titles (GBK).
set -e
mkdir -p own same pages
g() { iconv -f UTF-8 -t GBK; }
printf '他出门了。' | g > own/1.txt
: > own/2.txt
printf 'ID3\000\000\001' > own/3.mp3
printf 'abc' > same/1.txt
printf '<html><head><title>Old</title></head><body><h1>Old</h1><p>Old news</p></body></html>' > pages/1.htm
printf '<html><head><title></title></head><body><p></p><br><br></body></html>' > pages/2.htm
printf '<p>no title</p>' > pages/3.htm
