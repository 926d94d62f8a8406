# Shut-down wrote the user's colours back, and a size that is a number
set -e
ini="$(iconv -f GBK -t UTF-8 "$CONFIG_DIR/tool.ini" | tr -d '\r')"
grep -A1 -x '\[前景\]' <<<"$ini" | grep -qx 'id=255' || { echo "the text colour was lost: $ini"; exit 1; }
grep -A1 -x '\[背景\]' <<<"$ini" | grep -qx 'id=16777215' || { echo "the background colour was lost: $ini"; exit 1; }
grep -A1 -x '\[大小\]' <<<"$ini" | grep -qx 'id=10' || { echo "the size: $ini"; exit 1; }
