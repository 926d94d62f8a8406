#!/usr/bin/env bash
# The rewrite journal as a user meets it: "htm=>txt" over 1,000 saved pages in place, each run a
# whole quorvel-batch process (start-up, browsing, the conversion with its journal, shut-down),
# against the program as it was before the journal kept old files by moving them (that commit
# built in a folder of its own). Rounds alternate the two sides; the medians are compared
# (goal: at most 1.05).
# Then, when run as root, the undo of such a batch on a disk with no free space: the pages and
# the program folder on a small tmpfs, the batch run, the disk filled to the last block, and the
# batch undone through the restore dialog; every page must come back. The program before is put
# through the same for comparison. Without root this part says so and is skipped.
# Usage: bench/rewrite_journal.sh [BUILD_DIR] [RUNS] [BEFORE_COMMIT]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-5}"
before_commit="${3:-}"
if [ -z "$before_commit" ]; then
  # The commit before the one that made restores exchange the kept file back.
  first="$(git -C "$here" log --reverse --format=%H -S RENAME_EXCHANGE -- src/engine/undo/rewrite_journal.cpp | head -n 1)"
  [ -n "$first" ] || { echo "bench: cannot find the commit to compare with; give it as the third argument" >&2; exit 1; }
  before_commit="$first^"
fi
before_commit="$(git -C "$here" rev-parse --short "$before_commit")"
before="$build-before-$before_commit"

bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch
if [ ! -x "$before/build/quorvel-batch" ]; then
  rm -rf "$before" && mkdir -p "$before/src"
  git -C "$here" archive "$before_commit" | tar -x -C "$before/src"
  log="$(mktemp)"
  if ! { cmake -S "$before/src" -B "$before/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF \
           -DQUORVEL_BENCH=OFF -DQUORVEL_GUI=OFF && cmake --build "$before/build" --target quorvel-batch; } >"$log" 2>&1; then
    cat "$log" >&2; rm -f "$log"; echo "bench: cannot build $before_commit in $before" >&2; exit 1
  fi
  rm -f "$log"
fi

work="$(mktemp -d /var/tmp/quorvel-rewrite-XXXXXX)"
disk="$work/disk"
cleanup() {
  mountpoint -q "$disk" 2>/dev/null && umount "$disk"
  rm -rf "$work"
}
trap cleanup EXIT

# 1,000 saved pages of about 30 KB of GBK text each.
python3 - "$work/orig" <<'PY'
import os, sys
out = sys.argv[1]
os.makedirs(out)
para = "<p>&nbsp;&nbsp;他抬头望了望天色，说道：&quot;走吧，天色已晚&amp;路还很长。&quot;众人默默地跟在后面。</p>\r\n<br>\r\n\r\n"
for n in range(1000):
    head = ("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
            "<title>第%d章 远行</title>\r\n<SCRIPT>document.write(\"<b>\");</SCRIPT>\r\n</head>\r\n<body>\r\n" % n)
    body = head
    while len(body.encode("gbk")) < 30000:
        body += para
    with open(os.path.join(out, "第%d章.htm" % n), "wb") as f:
        f.write((body + "</body>\r\n</html>\r\n").encode("gbk"))
PY

convert_script() {  # pages folder -> the conversion as a script on stdout
  printf 'browse "%s"\ncheck CheckBox1 on\ncheck CheckBox2 on\nset Edit20 ""\nrun BitBtn1MouseDown\n' "$1"
  printf 'expect title "已转换：1000 未转换：0"\nexpect error null\n'
}
convert_script "$work/pages" >"$work/convert.qb"
batch_work "$work/ours" && batch_work "$work/theirs"

fresh_pages() { rm -rf "$1" && cp -a "$work/orig" "$1"; }

# One untimed round each: caches warm, and the result checked once.
for side in ours theirs; do
  fresh_pages "$work/pages"
  run_batch "$([ $side = ours ] && echo "$build" || echo "$before/build")" "$work/$side" "$work/convert.qb"
  ! grep -q '<p>' "$work/pages/第1章.htm" || { echo "bench: $side did not convert the pages" >&2; exit 1; }
done

ours=() theirs=()
for r in $(seq "$runs"); do
  for side in $( ((r % 2)) && echo "ours theirs" || echo "theirs ours"); do
    fresh_pages "$work/pages"
    bench_settle
    if [ $side = ours ]; then
      bench_time ms run_batch "$build" "$work/ours" "$work/convert.qb"
      ours+=("$ms")
    else
      bench_time ms run_batch "$before/build" "$work/theirs" "$work/convert.qb"
      theirs+=("$ms")
    fi
  done
done
o=$(median "${ours[@]}") t=$(median "${theirs[@]}")
printf 'htm=>txt over 1,000 pages in place, whole processes, medians of %d interleaved runs:\n' "$runs"
printf '  before (%s) %s ms, with the journal that moves old files %s ms, ratio %s (goal: at most 1.05)\n' \
  "$before_commit" "$t" "$o" "$(ratio "$o" "$t" 3)"

# The undo on a full disk.
if [ "$(id -u)" -ne 0 ]; then
  echo "undo on a full disk: skipped (mounting a small file system needs root)"
  exit 0
fi
mkdir -p "$disk" "$work/full-config" "$work/full-start" "$work/full-data"
mkdir -p -m 700 "$work/full-run"
undo_on_full_disk() {  # build dir -> pages that did not come back, on stdout
  local prog="$1" list
  mountpoint -q "$disk" && umount "$disk"
  mount -t tmpfs -o size=96m quorvel-bench "$disk" || { echo "mount"; return; }
  cp -a "$work/orig" "$disk/pages"
  convert_script "$disk/pages" >"$work/full.qb"
  XDG_DATA_HOME="$work/full-data" XDG_RUNTIME_DIR="$work/full-run" "$prog/quorvel-batch" --home "$disk/home" \
    --config "$work/full-config" --start "$work/full-start" "$work/full.qb" >/dev/null
  cat /dev/zero >"$disk/filler" 2>/dev/null || true
  [ "$(df --output=avail -B1 "$disk" | tail -n 1 | tr -d ' ')" -eq 0 ] || { echo "not full"; return; }
  list="$(find "$disk/home/改写日记" -name 'rw*.ini' | head -n 1)"
  printf 'file "%s"\nrun RadioButton7Click\n' "$list" >"$work/undo.qb"
  XDG_DATA_HOME="$work/full-data" XDG_RUNTIME_DIR="$work/full-run" "$prog/quorvel-batch" --home "$disk/home" \
    --config "$work/full-config" --start "$work/full-start" "$work/undo.qb" >/dev/null 2>&1 || true
  { diff -rq -x '.quorvel-*' "$work/orig" "$disk/pages" 2>/dev/null || true; } | wc -l
}
mine="$(undo_on_full_disk "$build")"
old="$(undo_on_full_disk "$before/build")"
printf 'undo of the 1,000-page batch on a disk with no free space: %s pages not back (before: %s)\n' "$mine" "$old"
[ "$mine" = 0 ] || { echo "bench: the undo on a full disk did not give every page back" >&2; exit 1; }
