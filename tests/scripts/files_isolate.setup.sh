mkdir -p top x y
printf 'xa' > x/a.txt
printf 'yb' > y/b.txt
