#!/usr/bin/env bash
# 300 BMP files to JPEG at quality 75: quorvel-batch browsing the folder and running "bmp<=>>jpeg"
# (start-up, the refresh of the lists and the durable writes included) against a shell loop
# running cjpeg (libjpeg-turbo) on each file at the same quality.
# Usage: bench/jpeg_vs_cjpeg.sh [BUILD_DIR]   (default build/bench, configured here if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install libjpeg-turbo-progs python3
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
fi
cmake --build "$build" --target quorvel-batch >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
n=300 q=75
mkdir -p "$work/bmp" "$work/peer" "$work/home"
# Ten different 800x600 pictures (a colour pattern with noise), each copied thirty times.
python3 - "$here/tests/media" "$work/bmp" $n <<'PY'
import os, random, struct, sys
sys.path.insert(0, sys.argv[1])
import make_samples as m
out, n = sys.argv[2], int(sys.argv[3])
w, h = 800, 600
pics = []
for k in range(10):
    rnd = random.Random(k)
    noise = bytes(rnd.getrandbits(5) for _ in range(w * 3))
    base = bytearray(m.bmp(w, h, 24))
    row = w * 3
    for y in range(h):
        at = 54 + y * row
        line = base[at:at + row]
        shift = (y * 7 + k * 13) % row
        n2 = noise[shift:] + noise[:shift]
        base[at:at + row] = bytes((a + b) & 255 for a, b in zip(line, n2))
    pics.append(bytes(base))
for i in range(n):
    with open("%s/p%03d.bmp" % (out, i), "wb") as f:
        f.write(pics[i % 10])
PY
cat > "$work/jpeg.qb" <<QB
browse $work/bmp
answer $q
run bmpjpeg2Click
QB
ms() { echo $(( ($2 - $1) / 1000000 )); }
ours_once() {
  local s e
  rm -f "$work"/bmp/*.jpeg
  s=$(date +%s%N)
  "$build/quorvel-batch" --home "$work/home" --config "$work/home" --start "$work" "$work/jpeg.qb" >/dev/null
  e=$(date +%s%N)
  [ "$(ls "$work"/bmp/*.jpeg | wc -l)" -eq $n ] || { echo "quorvel-batch wrote too few files" >&2; exit 1; }
  ms "$s" "$e"
}
peer_once() {
  local s e
  rm -f "$work"/peer/*.jpeg
  s=$(date +%s%N)
  for f in "$work"/bmp/*.bmp; do b="${f##*/}"; cjpeg -quality $q -outfile "$work/peer/${b%.bmp}.jpeg" "$f"; done
  e=$(date +%s%N)
  ms "$s" "$e"
}
min() { [ -z "$1" ] || [ "$2" -lt "$1" ] && echo "$2" || echo "$1"; }
ours="" peer=""
for _ in 1 2 3; do
  ours=$(min "$ours" "$(ours_once)")
  peer=$(min "$peer" "$(peer_once)")
done
ourbytes=$(cat "$work"/bmp/*.jpeg | wc -c) peerbytes=$(cat "$work"/peer/*.jpeg | wc -c)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", (b>0?a/b:0)}'; }
echo "$n BMP files (800x600) to JPEG at quality $q: quorvel-batch ${ours} ms   cjpeg loop ${peer} ms"
echo "ratio: $(ratio "$ours" "$peer")  (goal: at most 1.2)   output size ratio: $(ratio "$ourbytes" "$peerbytes")"
