# Headless Chromium for the check (tools/packages.d/test/pages.list), installed when missing.
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if ! command -v chromium >/dev/null 2>&1; then
  source "$repo/tools/deps.sh"
  quorvel_install $(grep -v '^#' "$repo/tools/packages.d/test/pages.list") >&2
fi
# 50 GBK text files, the same tree under both site roots. Text 12 is missing, text 13 empty, and
# text 30 is HTML already.
for site in site3 site2; do
  mkdir -p "$site/卷一" "$site/卷二" "$site/卷三/下"
  for k in $(seq 1 50); do
    if [ "$k" -le 5 ]; then dir="$site"
    elif [ "$k" -le 25 ]; then dir="$site/卷一"
    elif [ "$k" -le 40 ]; then dir="$site/卷二"
    else dir="$site/卷三/下"; fi
    f="$dir/$(printf %02d "$k").txt"
    case "$k" in
      12) ;;
      13) : > "$f" ;;
      30) printf '<p>第30章</p><br>这是第30章的正文。\r\n' | iconv -f UTF-8 -t GBK > "$f" ;;
      *) printf '第%s章\r\n  这是第%s章的正文。\r\n床前明月光，疑是地上霜。\r\n' "$k" "$k" | iconv -f UTF-8 -t GBK > "$f" ;;
    esac
  done
done
