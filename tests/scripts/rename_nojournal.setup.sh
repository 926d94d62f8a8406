# The journal folder's name is taken by a file, so no journal can be written
printf 'not a folder' > "$HOME_DIR/改名日记"
mkdir -p books
printf 'a' > books/a.txt
