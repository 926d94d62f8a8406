mkdir -p 'S/x=' D
printf 'f' > 'S/x=/f.txt'
printf 'keep' > D/x
