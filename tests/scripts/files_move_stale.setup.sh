mkdir -p src dest
printf 'A' > src/a.txt
printf 'the target folder own' > dest/gone.txt
