# a.txt and a.jpg share the base name a; b.txt stands alone
mkdir -p w
printf 'at' > w/a.txt
printf 'aj' > w/a.jpg
printf 'bt' > w/b.txt
# the journal's name holds today's date: a fixed name that leads to it for the undo's dialog
ln -s "创建日记/jl$(date +%Y-%-m-%-d)x3.ini" "$HOME_DIR/last.ini"
