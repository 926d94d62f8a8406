#!/usr/bin/env bash
# A clean build of the programs as ./run makes it (configure and build, Release, no tests),
# without ccache, for two revisions side by side: BEFORE (default: the last revision before the
# builds in units) and AFTER (default: the work tree as it is, committed or not). Rounds
# alternate the two (ROUNDS, default 3); the medians of wall and CPU time and their ratios are
# printed. Other work on the machine slows both alike within a round; CPU time is the steadier
# figure on a busy machine.
#   bench/build_time.sh [BEFORE [AFTER]]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_deps
quorvel_install time bc
before="${1:-4c530d1}"
after="${2:-}"
rounds="${ROUNDS:-3}"
work="$(mktemp -d /tmp/quorvel-build-time-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# The sources of a revision, or of the work tree (tracked and new files, as git sees them).
checkout() {
  mkdir -p "$2"
  if [ -n "$1" ]; then
    git -C "$here" archive "$1" | tar -x -C "$2"
  else
    (cd "$here" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -c) | tar -x -C "$2"
  fi
}
checkout "$before" "$work/before"
checkout "$after" "$work/after"

# One clean build; prints "WALL CPU" in seconds.
build() {
  local src="$1" b="$work/build"
  rm -rf "$b"
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f "%U %S" -o "$work/cpu" bash -c '
    CCACHE_DISABLE=1 cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF >/dev/null &&
    CCACHE_DISABLE=1 cmake --build "$2" >"$2.log" 2>&1' _ "$src" "$b" || { tail -20 "$b.log" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$(echo "$end - $start" | bc) $(awk '{print $1 + $2}' "$work/cpu")"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "clean build (configure + build, Release, CCACHE_DISABLE=1) on $(nproc) cores"
echo "before: ${before}   after: ${after:-work tree}"
printf '%-6s %-7s %10s %10s\n' round side wall_s cpu_s
: >"$work/before.times"
: >"$work/after.times"
for r in $(seq 1 "$rounds"); do
  # Alternate which side goes first, so that neither always meets the same load.
  if [ $((r % 2)) -eq 1 ]; then order="before after"; else order="after before"; fi
  for side in $order; do
    t=$(build "$work/$side")
    echo "$t" >>"$work/$side.times"
    printf '%-6s %-7s %10.1f %10.1f\n' "$r" "$side" $t
  done
done
bw=$(cut -d' ' -f1 "$work/before.times" | median); bc_=$(cut -d' ' -f2 "$work/before.times" | median)
aw=$(cut -d' ' -f1 "$work/after.times" | median); ac=$(cut -d' ' -f2 "$work/after.times" | median)
printf '\nmedian  before: wall %.1f s, cpu %.1f s\n' "$bw" "$bc_"
printf 'median  after:  wall %.1f s, cpu %.1f s\n' "$aw" "$ac"
printf 'after/before: wall %.2f, cpu %.2f\n' "$(echo "$aw / $bw" | bc -l)" "$(echo "$ac / $bc_" | bc -l)"
