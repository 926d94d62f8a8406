# Three files to rename, a name with a dot, and files for the empty-extension case
mkdir -p three dotted bare
printf 'A' > three/a.txt
printf 'B' > three/b.txt
printf 'C' > three/c.doc
printf 'x' > dotted/old.txt
printf 'n' > bare/note.txt
# The journal the batch will write, under a fixed name for the restore dialog's answer
ln -s "$HOME_DIR/改名日记/ren$(date +%Y-%-m-%-d)x3.ini" three.journal
