# A QQ log: each header names the speaker and his number, the message follows on the next line.
mkdir -p log
printf '张三(12345) 12:00:01\r\n你好\r\n李四(67890) 12:00:05\r\n嗯\r\n张三(12345) 12:01:00\r\n再见\r\n' | iconv -f UTF-8 -t GBK > log/qq.txt
