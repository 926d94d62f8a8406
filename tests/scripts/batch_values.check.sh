# quorvel-batch leaves the user's desktop entry alone: only the window writes it
set -e
[ -n "$XDG_DATA_HOME" ] || { echo "check failed: no XDG_DATA_HOME"; exit 1; }
if [ -e "$XDG_DATA_HOME/applications/quorvel.desktop" ]; then
  echo "check failed: quorvel-batch wrote a desktop entry"; exit 1
fi
[ -f "$CONFIG_DIR/tool.ini" ] || { echo "check failed: the settings were not written at the close"; exit 1; }
