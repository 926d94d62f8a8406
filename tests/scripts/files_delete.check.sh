set -e
[ -f k/README ] && [ ! -e k/a.txt ] && [ ! -e k/b.doc ] && [ -d k/sub ]
[ ! -e p/a ] && [ ! -e p/b ]
[ ! -e doomed ] && [ "$(cat outside/keep.txt)" = precious ]
# Everything deleted is in the desktop trash, each with its original path
trash="$XDG_DATA_HOME/Trash"
[ -f "$trash/files/b/.git/config" ] && [ -f "$trash/files/a/x.txt" ] && [ -L "$trash/files/doomed/link" ]
for item in k/a.txt k/b.doc p/a p/b doomed; do
  grep -qx "Path=$START_DIR/$item" "$trash"/info/*.trashinfo || { echo "not in the trash: $item"; exit 1; }
done
[ "$(ls "$trash/info" | wc -l)" -eq 5 ]
