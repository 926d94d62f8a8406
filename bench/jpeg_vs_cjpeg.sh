#!/usr/bin/env bash
# 300 BMP files to JPEG at quality 75: quorvel-batch browsing the folder and running "bmp<=>>jpeg"
# (start-up, the refresh of the lists and the durable writes included) against a shell loop
# running cjpeg (libjpeg-turbo) on each file at the same quality.
# Interleaved rounds in alternating order; wall-clock medians are compared.
# Usage: bench/jpeg_vs_cjpeg.sh [BUILD_DIR] [RUNS]   (default build/bench, configured here if missing; 5 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install libjpeg-turbo-progs python3
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch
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
box="$work/batch"
batch_work "$box"
ours_once() {
  "$build/quorvel-batch" --home "$work/home" --config "$work/home" --start "$work" "$work/jpeg.qb" >/dev/null
}
peer_once() {
  for f in "$work"/bmp/*.bmp; do b="${f##*/}"; cjpeg -quality $q -outfile "$work/peer/${b%.bmp}.jpeg" "$f"; done
}
ours=() peer=()
for r in $(seq "$runs"); do
  for side in $( ((r % 2)) && echo "ours peer" || echo "peer ours"); do
    if [ $side = ours ]; then
      rm -f "$work"/bmp/*.jpeg
      XDG_DATA_HOME="$box/data" XDG_RUNTIME_DIR="$box/run" bench_time t ours_once
      [ "$(ls "$work"/bmp/*.jpeg | wc -l)" -eq $n ] || { echo "quorvel-batch wrote too few files" >&2; exit 1; }
      ours+=("$t")
    else
      rm -f "$work"/peer/*.jpeg
      bench_time t peer_once
      peer+=("$t")
    fi
  done
done
ours=$(median "${ours[@]}") peer=$(median "${peer[@]}")
ourbytes=$(cat "$work"/bmp/*.jpeg | wc -c) peerbytes=$(cat "$work"/peer/*.jpeg | wc -c)
echo "$n BMP files (800x600) to JPEG at quality $q, wall-clock medians of $runs interleaved runs:"
echo "quorvel-batch ${ours} ms   cjpeg loop ${peer} ms"
echo "ratio: $(ratio "$ours" "$peer")  (goal: at most 1.2)   output size ratio: $(ratio "$ourbytes" "$peerbytes")"
