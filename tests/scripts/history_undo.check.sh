# The folder is back byte for byte (names as bytes, contents), the trash holds nothing of it, and
# the history's index stands beside the journals.
set -e
source "$CONFIG_DIR/picture.sh"
picture one | cmp - "$CONFIG_DIR/one.before"
[ -z "$(ls -A "$XDG_DATA_HOME/Trash/files")" ] && [ -z "$(ls -A "$XDG_DATA_HOME/Trash/info")" ]
[ -f "$HOME_DIR/.history" ]
