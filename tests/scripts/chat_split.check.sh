set -e
expect() { # file, UTF-8 text
  printf "$2" | iconv -f UTF-8 -t GBK | cmp - "$1" || { echo "wrong content in $1:"; od -c "$1"; exit 1; }
}
expect "log/张三(12345).txt" '张三(12345) 12:00:01\r\n你好\r\n李四(67890) 12:00:05\r\n嗯\r\n\r\n'
expect "log/张三(12345)(2).txt" '张三(12345) 12:01:00\r\n再见\r\n\r\n'
expect log/qq.txt '张三(12345) 12:00:01\r\n你好\r\n李四(67890) 12:00:05\r\n嗯\r\n张三(12345) 12:01:00\r\n再见\r\n'
