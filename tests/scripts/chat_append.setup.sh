# New logs, and the folder of older logs with the same names (3.txt there is not text).
mkdir -p new old
printf '新一\r\n' | iconv -f UTF-8 -t GBK > new/1.txt
printf '新二\r\n' | iconv -f UTF-8 -t GBK > new/2.txt
printf '新三\r\n' | iconv -f UTF-8 -t GBK > new/3.txt
printf '旧一\r\n' | iconv -f UTF-8 -t GBK > old/1.txt
printf 'bin\0\r\n' > old/3.txt
