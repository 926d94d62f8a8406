# A folder of two files inside another folder with a file of its own.
set -e
mkdir -p top/sub
printf 'a' > top/sub/a.txt
printf 'b' > top/sub/b.txt
printf 'o' > top/other.txt
