mkdir -p items byList parents/p1 parents/p2
for n in a b c d e; do printf "$n" > "items/$n.txt"; done
printf '1' > byList/a.txt
printf '2' > byList/keep.txt
printf '1' > parents/p1/one.txt
printf '2' > parents/p2/two.txt
