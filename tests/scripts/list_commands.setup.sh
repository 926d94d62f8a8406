# Six files, two of them read-only, and a folder for the F5 batch
mkdir -p six keys
for n in 0 1 2 3 4 5; do printf "$n" > "six/f$n.txt"; done
chmod a-w six/f1.txt six/f3.txt
printf 'a' > keys/a.txt
printf 'b' > keys/b.doc
