mkdir -p w
printf 'A' > w/a.txt
printf 'Z' > w/z.txt
