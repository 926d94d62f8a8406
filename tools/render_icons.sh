#!/usr/bin/env bash
# Renders the launcher sizes of the program's icon from its SVG (run after changing the SVG; the
# PNG files are kept in the repository so that building needs no SVG renderer).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/tools/deps.sh"
quorvel_install librsvg2-bin
icons="$here/data/icons/hicolor"
for n in 16 22 24 32 48 64 128 256; do
  mkdir -p "$icons/${n}x$n/apps"
  rsvg-convert -w "$n" -h "$n" "$icons/scalable/apps/quorvel.svg" -o "$icons/${n}x$n/apps/quorvel.png"
done
