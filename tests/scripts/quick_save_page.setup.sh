# A saved page and a plain text
mkdir -p book
printf '<html><head><title>标题</title></head>\r\n<body><p>第一段</p></body></html>\r\n' | iconv -f UTF-8 -t GBK > book/a.htm
printf '一行\r\n' | iconv -f UTF-8 -t GBK > book/b.txt
