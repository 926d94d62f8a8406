# Four folders of one file each, a folder whose name one of them would take, and two files for
# the rename one at a time.
set -e
mkdir -p parents/p1 parents/p2 parents/p3 parents/p4 parents/t items
for n in 1 2 3 4; do printf "$n" > "parents/p$n/f$n.txt"; done
printf 'a' > items/a.txt
printf 'b' > items/b.txt
(cd parents && find . | sort) > parents.before
