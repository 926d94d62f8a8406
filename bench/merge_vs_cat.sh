#!/usr/bin/env bash
# Merging 3,000 GBK text files (about 300 MB) into one with the merge button, against cat of the
# same files into one file, both timed as whole processes on warm files: quorvel-batch starting,
# browsing the folder, merging and closing, against `cat src/* > file`. Both write a new file
# (what the earlier run wrote is gone and on disk first). Interleaved rounds in alternating
# order; wall-clock medians, and beside them the CPU time (user + system) of each side, as the
# merge writes on a second thread while it reads the next files. Then the split of a 25, 50 and 100 MB text into 5,000
# files (time per MB, from the benchmark's JSON report).
# Usage: bench/merge_vs_cat.sh [BUILD_DIR] [RUNS]   (default build/bench, configured here if missing; 7 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-7}"
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch bench_merge
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
box="$tree/batch"
batch_work "$box"
mkdir -p "$tree/src"
# 3,000 chapter files of about 100 KB of GBK text each
python3 - "$tree/src" <<'PY'
import os, sys
base = ("　　天下大势，分久必合，合久必分。周末七国分争，并入于秦。" * 60 + "\r\n").encode("gbk")
body = base * max(1, 100_000 // len(base))
for i in range(3000):
    with open(os.path.join(sys.argv[1], "%04d.txt" % i), "wb") as f:
        f.write(("第%d章\r\n" % (i + 1)).encode("gbk") + body)
PY
cat "$tree"/src/* > /dev/null   # the same warm cache for both
printf 'browse "%s"\nanswer 篇\nfile "%s"\nno\nrun Button9Click\nexpect error null\n' "$tree/src" "$tree/merged.txt" >"$tree/merge.qb"
cat_all() { cat "$tree"/src/* > "$tree/cat.txt"; }
# The CPU time of this shell's finished children so far, in ms (bash's `times`, run in this shell).
children_cpu() {
  local -n _cpu_out="$1"
  times >"$tree/times"
  _cpu_out=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60000 + p[2] * 1000 } printf "%.0f", t }' "$tree/times")
}
# Each file under its heading "1000N_篇" and a line end (10 bytes in GBK), after one line end.
headings=$((2 + 3000 * 10))
ours=() theirs=() ours_cpu=() theirs_cpu=()
for r in $(seq "$runs"); do
  for side in $( ((r % 2)) && echo "ours cat" || echo "cat ours"); do
    rm -f "$tree/cat.txt" "$tree/merged.txt"
    bench_settle
    children_cpu before
    if [ $side = ours ]; then
      bench_time t run_batch "$build" "$box" "$tree/merge.qb"
      children_cpu after
      [ -s "$tree/merged.txt" ] || { echo "bench: nothing merged" >&2; exit 1; }
      ours+=("$t") ours_cpu+=($((after - before)))
      merged_size=$(stat -c %s "$tree/merged.txt")
    else
      bench_time t cat_all
      children_cpu after
      theirs+=("$t") theirs_cpu+=($((after - before)))
      cat_size=$(stat -c %s "$tree/cat.txt")
    fi
  done
done
[ "$merged_size" -eq $((cat_size + headings)) ] || { echo "bench: the merge wrote $merged_size bytes, cat $cat_size" >&2; exit 1; }
o=$(median "${ours[@]}") c=$(median "${theirs[@]}")
echo "merge of 3,000 files ($(du -sm "$tree/src" | cut -f1) MB), wall-clock medians of $runs interleaved runs of whole processes:"
echo "cat: ${c} ms   quorvel-batch merge: ${o} ms   ratio: $(ratio "$o" "$c")  (goal: at most 1.1; load $(cut -d" " -f1-3 /proc/loadavg))"
echo "CPU time (user + system), medians: cat $(median "${theirs_cpu[@]}") ms, quorvel-batch merge $(median "${ours_cpu[@]}") ms"
rm -f "$tree/cat.txt" "$tree/merged.txt"
rm -rf "$tree/src"
# The split: time per MB should stay the same from 25 to 100 MB. The pieces go to memory
# (/dev/shm) when it is there, so the time is the split's and not the disk's.
split_tmp=/tmp; [ -d /dev/shm ] && [ -w /dev/shm ] && split_tmp=/dev/shm
report="$(mktemp)"
TMPDIR="$split_tmp" "$build/bench/bench_merge" --benchmark_filter='BM_(CutAtHeadings|SplitByHeadings)' \
  --benchmark_out="$report" --benchmark_out_format=json >/dev/null 2>&1 || { rm -f "$report"; echo "bench: bench_merge failed" >&2; exit 1; }
python3 - "$report" <<'PY' || { rm -f "$report"; exit 1; }
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("error_occurred"):
        sys.exit("bench: %s: %s" % (b["name"], b.get("error_message", "error")))
    p = b["name"].split("/")
    ms = b["real_time"] * scale[b["time_unit"]]
    print("%-22s %4d MB: %8.1f ms  %6.2f ms/MB" % (p[0], int(p[1]), ms, ms / int(p[1])))
PY
rm -f "$report"
