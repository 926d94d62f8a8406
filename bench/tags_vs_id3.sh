#!/usr/bin/env bash
# Names from the ID3v1 titles of 10,000 MP3 files: quorvel-batch browsing the folder and running
# the title extraction ("歌名30", answer 1), start-up included, against a shell loop running
# id3info (id3lib) and one running `id3 -l` on each file, as a user without this tool would.
# Usage: bench/tags_vs_id3.sh [BUILD_DIR]   (default build/bench, configured here if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/bench}"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install id3 libid3-tools python3
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
fi
cmake --build "$build" --target quorvel-batch >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
n=10000
mkdir -p "$work/mp3" "$work/home"
# Nine in ten files tagged (GBK titles and artists), the rest without a tag.
python3 - "$here/tests/media" "$work/mp3" $n <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import make_samples as m
out, n = sys.argv[2], int(sys.argv[3])
for i in range(1, n + 1):
    data = m.FRAME * 3
    if i % 10:
        data += m.tag(("第%d首歌" % i, "歌手%d" % (i % 97), "专辑", "2005", ""), "zero", "TAG")
    with open("%s/%05d.mp3" % (out, i), "wb") as f:
        f.write(data)
PY
cat > "$work/tags.qb" <<QB
browse $work/mp3
answer 1
run N51Click
QB
ms() { echo $(( ($2 - $1) / 1000000 )); }
ours_once() {
  local s e
  s=$(date +%s%N)
  "$build/quorvel-batch" --home "$work/home" --config "$work/home" --start "$work" "$work/tags.qb" >/dev/null
  e=$(date +%s%N)
  ms "$s" "$e"
}
loop_once() {  # $@: the peer command, run once per file
  local s e
  s=$(date +%s%N)
  for f in "$work"/mp3/*.mp3; do "$@" "$f"; done >/dev/null 2>&1
  e=$(date +%s%N)
  ms "$s" "$e"
}
min() { [ -z "$1" ] || [ "$2" -lt "$1" ] && echo "$2" || echo "$1"; }
# The names are right before anything is timed.
printf 'browse %s\nanswer 1\nrun N51Click\nexpect caption "已找到：%d条信息；其余：%d首无信息。"\n' \
  "$work/mp3" $((n - n / 10)) $((n / 10)) | "$build/quorvel-batch" --home "$work/home" --config "$work/home" - >/dev/null
ours="" info="" id3l=""
# Interleaved, so that every side meets the same load on a shared machine; the best run counts.
for _ in 1 2 3; do
  ours=$(min "$ours" "$(ours_once)")
  info=$(min "$info" "$(loop_once id3info)")
  id3l=$(min "$id3l" "$(loop_once id3 -l)")
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.3f", (b>0?a/b:0)}'; }
echo "titles of $n MP3 files: quorvel-batch ${ours} ms   id3info loop ${info} ms   id3 -l loop ${id3l} ms"
echo "ratio to the id3info loop: $(ratio "$ours" "$info")   to the id3 -l loop: $(ratio "$ours" "$id3l")  (goal: at most 0.2)"
