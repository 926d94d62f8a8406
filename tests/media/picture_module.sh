#!/usr/bin/env bash
# quorvel-batch loads its picture functions only when a picture is converted: it starts with no
# Qt library, and a copy of the program without its module beside it ends the conversion with
# a message that says so, writing nothing, instead of skipping every picture as a bad one.
set -euo pipefail
batch="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ldd "$batch" | grep -q 'libQt6'; then
  echo "quorvel-batch links a Qt library at start-up" >&2
  exit 1
fi

mkdir -p "$work/out" "$work/lone" "$work/box/home" "$work/box/config" "$work/box/start" "$work/box/data"
mkdir -m 700 "$work/box/run"
cp "$batch" "$work/lone/quorvel-batch"
source "$(dirname "${BASH_SOURCE[0]}")/../support/picture_script.sh"
picture_script "$work" "$work/out"
out="$(XDG_DATA_HOME="$work/box/data" XDG_RUNTIME_DIR="$work/box/run" "$work/lone/quorvel-batch" \
  --home "$work/box/home" --config "$work/box/config" --start "$work/box/start" "$work/convert.qb" 2>&1)"
grep -q 'Cannot load the picture functions: .*quorvel-images.so' <<<"$out" || { echo "no clear message: $out" >&2; exit 1; }
[ -z "$(ls -A "$work/out")" ] || { echo "something was written: $(ls "$work/out")" >&2; exit 1; }

# Beside its module, the same program converts the picture.
out="$(XDG_DATA_HOME="$work/box/data" XDG_RUNTIME_DIR="$work/box/run" "$batch" \
  --home "$work/box/home" --config "$work/box/config" --start "$work/box/start" "$work/convert.qb" 2>&1)"
grep -qx 'error: null' <<<"$out" || { echo "conversion failed: $out" >&2; exit 1; }
is_jpeg "$work/out/x.jpeg" || { echo "no JPEG written" >&2; exit 1; }
echo ok
