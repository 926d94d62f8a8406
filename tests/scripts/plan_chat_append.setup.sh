# New logs and the folder of older logs with the same names; the number 2.txt would get is taken.
set -e
mkdir -p new old
for n in 1 2 3; do
  printf "新$n\r\n" | iconv -f UTF-8 -t GBK > "new/$n.txt"
  printf "旧$n\r\n" | iconv -f UTF-8 -t GBK > "old/$n.txt"
done
printf 'held' > new/1003_2.txt
for d in new old; do (cd $d && for f in *; do printf '%s %s\n' "$f" "$(md5sum < "$f")"; done) > $d.before; done
