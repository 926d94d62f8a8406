# Every name is back byte for byte (雲海.txt in its GBK bytes), each file with its content.
set -e
[ "$(cd trad && for f in *; do printf '%s=' "$f"; cat "$f"; echo; done | LC_ALL=C sort | od -An -c)" = "$(cat "$HOME_DIR/before.names")" ] ||
  { echo "names differ from before: $(ls trad | od -c)"; exit 1; }
