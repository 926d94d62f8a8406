#!/usr/bin/env bash
# Names from the ID3v1 titles of 10,000 MP3 files: quorvel-batch browsing the folder and running
# the title extraction ("歌名30", answer 1), start-up included, against a shell loop running
# id3info (id3lib) and one running `id3 -l` on each file, as a user without this tool would.
# Interleaved rounds in alternating order; wall-clock medians are compared.
# Usage: bench/tags_vs_id3.sh [BUILD_DIR] [RUNS]   (default build/bench, configured here if missing; 5 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install id3 libid3-tools python3
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch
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
box="$work/batch"
batch_work "$box"
ours_once() {
  XDG_DATA_HOME="$box/data" XDG_RUNTIME_DIR="$box/run" \
    "$build/quorvel-batch" --home "$work/home" --config "$work/home" --start "$work" "$work/tags.qb" >/dev/null
}
loop_once() {  # $@: the peer command, run once per file
  for f in "$work"/mp3/*.mp3; do "$@" "$f" || true; done >/dev/null 2>&1
}
# The names are right before anything is timed.
printf 'browse %s\nanswer 1\nrun N51Click\nexpect caption "已找到：%d条信息；其余：%d首无信息。"\n' \
  "$work/mp3" $((n - n / 10)) $((n / 10)) | XDG_DATA_HOME="$box/data" XDG_RUNTIME_DIR="$box/run" "$build/quorvel-batch" --home "$work/home" --config "$work/home" - >/dev/null
ours=() info=() id3l=()
for r in $(seq "$runs"); do
  sides="ours info id3l"
  [ $((r % 2)) = 0 ] && sides="id3l info ours"
  for side in $sides; do
    case $side in
      ours) bench_time t ours_once; ours+=("$t") ;;
      info) bench_time t loop_once id3info; info+=("$t") ;;
      id3l) bench_time t loop_once id3 -l; id3l+=("$t") ;;
    esac
  done
done
ours=$(median "${ours[@]}") info=$(median "${info[@]}") id3l=$(median "${id3l[@]}")
echo "titles of $n MP3 files, wall-clock medians of $runs interleaved runs of whole processes:"
echo "quorvel-batch ${ours} ms   id3info loop ${info} ms   id3 -l loop ${id3l} ms"
echo "ratio to the id3info loop: $(ratio "$ours" "$info" 3)   to the id3 -l loop: $(ratio "$ours" "$id3l" 3)  (goal: at most 0.2)"
