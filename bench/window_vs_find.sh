#!/usr/bin/env bash
# The window on a folder of 100,000 files: the four lists filled by a browse against
# find -maxdepth 1 on the same folder, the time from start to the window shown (in an empty folder
# and in the big one) and the window's peak memory there; then scrolling the lists of the shown
# window on that folder (bench_window_scroll) and a 20 MB GBK text in its editor (bench_window_editor).
# Usage: bench/window_vs_find.sh [BUILD_DIR]   (default build/gui-bench, configured here if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/gui-bench}"
if [ ! -x "$build/bench/bench_window_browse" ] || [ ! -x "$build/bench/bench_window_scroll" ] ||
   [ ! -x "$build/bench/bench_window_editor" ] || [ ! -x "$build/quorvel" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF >/dev/null
  cmake --build "$build" --target bench_window_browse bench_window_scroll bench_window_editor quorvel >/dev/null
fi
work="$(mktemp -d)"
xpid=""
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
big="$work/big" small="$work/small"
mkdir -p "$big" "$small" "$work/home" "$work/config"
(cd "$big" && seq -f '第%g章.txt' 1 100000 | xargs touch)

runs=5
best=999999
for _ in $(seq $runs); do
  s=$(date +%s%N); find "$big" -maxdepth 1 >/dev/null; e=$(date +%s%N)
  t=$(( (e - s) / 1000000 )); [ $t -lt $best ] && best=$t
done
ours=$(QUORVEL_DIR="$big" "$build/bench/bench_window_browse" --benchmark_repetitions=3 --benchmark_format=csv 2>/dev/null \
  | awk -F, '/BM_BrowseIntoLists/ && !/_mean|_median|_stddev|_cv/ {v=$3+0; if (min==""||v<min) min=v} END {printf "%d", min}')
echo "find -maxdepth 1: ${best} ms   browse into the four lists: ${ours} ms   ratio: $(awk -v a="$ours" -v b="$best" 'BEGIN{printf "%.2f", (b>0?a/b:0)}')  (goal: at most 3)"

# One line per benchmark: its mean time per step, its worst step and its label.
steps() {
  awk '/^BM_/ {
    worst = ""; label = ""
    for (i = 7; i <= NF; ++i) {
      if ($i ~ /^worst_ms=/) worst = sprintf("worst %.1f ms", substr($i, 10))
      else if ($i !~ /=/) label = label " " $i
    }
    name = $1; sub(/\/iterations:[0-9]+/, "", name); sub(/\/real_time/, "", name)
    printf "  %-32s %8s %-3s %-16s%s\n", name, $2, $3, worst, label
  }'
}
echo "scrolling the lists of the shown window, 100,000 files each (goal: every step under 16 ms):"
QUORVEL_DIR="$big" QT_QPA_PLATFORM=offscreen "$build/bench/bench_window_scroll" --benchmark_color=false 2>/dev/null | steps
echo "a 20 MB GBK text in the editor (goal: shown in under 1000 ms; a selection move under 16 ms):"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_window_editor" --benchmark_color=false 2>/dev/null | steps

if ! command -v Xvfb >/dev/null || ! command -v xwininfo >/dev/null; then
  echo "Xvfb or xwininfo missing: window start not measured"
  exit 0
fi
display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do xwininfo -display "$display" -root >/dev/null 2>&1 && break; sleep 0.05; done

# Milliseconds from start to the window mapped on the screen, and the peak memory then (KB).
shown() {
  local dir="$1" s e pid ms hwm
  s=$(date +%s%N)
  (cd "$dir" && DISPLAY="$display" QUORVEL_HOME="$work/home" QUORVEL_CONFIG="$work/config" \
     XDG_DATA_HOME="$work/data" exec "$build/quorvel") >/dev/null 2>&1 &
  pid=$!
  ms=""
  for _ in $(seq 2000); do
    if xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '全部记录'; then
      e=$(date +%s%N); ms=$(( (e - s) / 1000000 )); break
    fi
    sleep 0.005
  done
  sleep 0.5
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "${ms:-timeout} ${hwm:-0}"
}
read -r ms_small _ < <(shown "$small")
read -r ms_big hwm_big < <(shown "$big")
echo "start to window shown: ${ms_small} ms in an empty folder (goal: at most 500), ${ms_big} ms with 100,000 files"
echo "peak memory with 100,000 files: $(( hwm_big / 1024 )) MB (goal: at most 150)"
