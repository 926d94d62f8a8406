#!/usr/bin/env bash
# The window's refresh cost with four lists of 1,000 to 100,000 items, now and at an earlier
# commit (default: the one before the lists counted their changes), printed side by side.
# Usage: bench/window_refresh.sh [COMMIT]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
before="${1:-5e9d724}"
work="$(mktemp -d)"
trap 'git -C "$here" worktree remove --force "$work/old" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

build() {  # source folder, build folder
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=ON >/dev/null
  cmake --build "$2" --target bench_window_refresh >/dev/null
}
run() {  # build folder -> "items microseconds" lines, wall time from the JSON report
  local out
  out="$(mktemp)"
  QT_QPA_PLATFORM=offscreen "$1/bench/bench_window_refresh" --benchmark_out="$out" --benchmark_out_format=json \
    >/dev/null 2>&1 || { rm -f "$out"; echo "bench: $1/bench/bench_window_refresh failed" >&2; exit 1; }
  python3 - "$out" <<'PY'
import json, sys
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("error_occurred"):
        sys.exit("bench: %s: %s" % (b["name"], b.get("error_message", "error")))
    if b["name"].startswith("BM_RefreshAfterCaptionChange/"):
        print(b["name"].split("/")[1], b["real_time"] * scale[b["time_unit"]])
PY
  rm -f "$out"
}

build "$here" "$work/now"
git -C "$here" worktree add --detach "$work/old" "$before" >/dev/null 2>&1
# The earlier commit has no such benchmark: the same file is built there.
cp "$here/bench/window_refresh.cpp" "$work/old/bench/"
build "$work/old" "$work/oldbuild"

printf '%10s %14s %14s\n' items "before (µs)" "now (µs)"
join <(run "$work/oldbuild" | sort) <(run "$work/now" | sort) | sort -n |
  while read -r n a b; do printf '%10s %14.1f %14.1f\n' "$n" "$a" "$b"; done
