mkdir -p w
printf 'A' > w/a.txt
printf 'C' > w/c.txt
printf 'Z' > w/z.txt
