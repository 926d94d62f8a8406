#!/usr/bin/env bash
# The window on a folder of 100,000 files: a browse of the folder against find -maxdepth 1 (both
# whole processes, bench/browse_vs_find.sh), scrolling the lists of the shown window on that
# folder (bench_window_scroll), a 20 MB GBK text in its editor (bench_window_editor), and the
# time from start to the window shown (in an empty folder and in the big one) with the window's
# peak memory there: wall-clock medians of interleaved runs.
# Usage: bench/window_vs_find.sh [BUILD_DIR] [RUNS]
#        (default build/gui-bench, configured here if missing; 5 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install python3
build="$(bench_dir "${1:-$here/build/gui-bench}")"
runs="${2:-5}"
bench_build "$build" -- bench_window_scroll bench_window_editor quorvel quorvel-batch
work="$(mktemp -d)"
xpid=""
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
n=100000
big="$work/big" small="$work/small"
mkdir -p "$small" "$work/home" "$work/config" "$work/data"
make_files "$big" '第%.0f章.txt' "$n"

"$here/bench/browse_vs_find.sh" "$build" "$runs" "$n"

# One line per benchmark: its time per step, its worst step and its label, read from the JSON
# report (the console prints counters such as 1.2k, which would read as 1.2).
steps() {  # program
  local out
  out="$(mktemp)"
  QUORVEL_DIR="$big" QT_QPA_PLATFORM=offscreen "$1" --benchmark_out="$out" --benchmark_out_format=json \
    >/dev/null 2>&1 || { rm -f "$out"; echo "bench: $1 failed" >&2; exit 1; }
  python3 - "$out" <<'PY' || { rm -f "$out"; exit 1; }
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
runs = json.load(open(sys.argv[1]))["benchmarks"]
if not runs:
    sys.exit("bench: no benchmark ran")
for b in runs:
    if b.get("error_occurred"):
        sys.exit("bench: %s: %s" % (b["name"], b.get("error_message", "error")))
    name = b["name"].split("/iterations:")[0].replace("/real_time", "")
    ms = b["real_time"] * scale[b["time_unit"]]
    worst = "worst %.1f ms" % b["worst_ms"] if "worst_ms" in b else ""
    print("  %-32s %8.2f ms %-16s %s" % (name, ms, worst, b.get("label", "")))
PY
  rm -f "$out"
}
echo "scrolling the lists of the shown window, $n files each (goal: every step under 16 ms):"
steps "$build/bench/bench_window_scroll"
echo "a 20 MB GBK text in the editor (goal: shown in under 1000 ms; a selection move under 16 ms):"
steps "$build/bench/bench_window_editor"

if ! command -v Xvfb >/dev/null || ! command -v xwininfo >/dev/null; then
  echo "Xvfb or xwininfo missing: window start not measured"
  exit 0
fi
display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do xwininfo -display "$display" -root >/dev/null 2>&1 && break; sleep 0.05; done
xwininfo -display "$display" -root >/dev/null 2>&1 || { echo "bench: Xvfb did not start" >&2; exit 1; }

# Milliseconds from start to the window mapped on the screen, and the peak memory then (KB).
# A window that never shows stops the script.
shown() {  # folder
  local dir="$1" s e pid ms="" hwm
  s=${EPOCHREALTIME/[.,]/}
  (cd "$dir" && DISPLAY="$display" QUORVEL_HOME="$work/home" QUORVEL_CONFIG="$work/config" \
     XDG_DATA_HOME="$work/data" exec "$build/quorvel") >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 2000); do
    if xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '全部记录'; then
      e=${EPOCHREALTIME/[.,]/}; ms=$(( (e - s) / 1000 )); break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
  done
  sleep 0.5
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$ms" ] || { echo "bench: the window did not show in $dir" >&2; exit 1; }
  echo "$ms ${hwm:-0}"
}
small_ms=() big_ms=() big_kb=()
for _ in $(seq "$runs"); do
  read -r ms _ < <(shown "$small") && small_ms+=("$ms")
  read -r ms kb < <(shown "$big") && big_ms+=("$ms") && big_kb+=("$kb")
done
[ ${#small_ms[@]} -eq "$runs" ] && [ ${#big_ms[@]} -eq "$runs" ] || { echo "bench: a window start failed" >&2; exit 1; }
echo "start to window shown (median of $runs): $(median "${small_ms[@]}") ms in an empty folder (goal: at most 500)," \
  "$(median "${big_ms[@]}") ms with $n files"
echo "peak memory with $n files (median): $(awk -v k="$(median "${big_kb[@]}")" 'BEGIN { printf "%d", k / 1024 }') MB (goal: at most 150)"
