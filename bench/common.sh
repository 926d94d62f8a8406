# Shared by the comparison scripts (sourced, not run): the build folder as an absolute path, the
# targets built before anything is timed, wall-clock timing without a process of its own,
# medians of interleaved runs, and Google Benchmark results read from JSON (never from the
# console, whose numbers carry k and M suffixes).
# shellcheck shell=bash

bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The build folder as an absolute path: scripts change folders, and a relative one would then
# name nothing.
bench_dir() { realpath -m -- "$1"; }

# bench_build BUILD_DIR [CMAKE_OPTION...] -- TARGET...: configures the folder when it has no
# build yet (Release, benchmarks on, tests off), then builds the targets, so that a stale
# program is never timed. Stops the script with the compiler's output when a build fails.
bench_build() {
  local dir="$1" opts=() log
  shift
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do opts+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  log="$(mktemp)"
  if [ ! -f "$dir/build.ninja" ]; then
    if ! cmake -S "$bench_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON \
         -DQUORVEL_TESTS=OFF "${opts[@]}" >"$log" 2>&1; then
      cat "$log" >&2; rm -f "$log"; echo "bench: cannot configure $dir" >&2; exit 1
    fi
  fi
  if ! cmake --build "$dir" --target "$@" >"$log" 2>&1; then
    cat "$log" >&2; rm -f "$log"; echo "bench: cannot build $* in $dir" >&2; exit 1
  fi
  rm -f "$log"
  local t
  for t in "$@"; do
    [ -x "$dir/$t" ] || [ -x "$dir/bench/$t" ] || { echo "bench: $t missing in $dir" >&2; exit 1; }
  done
}

# bench_time VAR COMMAND...: runs the command (in this shell, its output where the caller sends
# it) and sets VAR to its wall time in milliseconds, one decimal. The clock is bash's own, so no
# process is started around the command. A command that fails stops the script.
bench_time() {
  local -n _bench_out="$1"
  shift
  local _bench_s _bench_e _bench_us
  _bench_s=${EPOCHREALTIME/[.,]/}
  if ! "$@"; then
    echo "bench: failed: $*" >&2
    exit 1
  fi
  _bench_e=${EPOCHREALTIME/[.,]/}
  _bench_us=$((_bench_e - _bench_s))
  _bench_out="$((_bench_us / 1000)).$(((_bench_us % 1000) / 100))"
}

# Before a timed run that writes to disk: what earlier runs left to write goes to disk first,
# so that neither side pays for the other's writes (a journal's fsync commits them all).
bench_settle() { sync; }

# The median of the numbers given (the mean of the middle two for an even count).
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan"; exit }
    if (NR % 2) printf "%.1f\n", v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# a / b with two decimals (or as many as the third argument says).
ratio() { awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN { if (b > 0) printf "%.*f\n", d, a / b; else print "nan" }'; }

# gbench_ms PROGRAM FILTER [ARG...]: runs the benchmarks of PROGRAM matching FILTER once and
# prints the wall time in milliseconds of the one run that matches (per iteration). A benchmark
# that reports an error, or none that matches, stops the script with the reason.
gbench_ms() {
  local prog="$1" filter="$2" out
  shift 2
  out="$(mktemp)"
  if ! "$prog" --benchmark_filter="$filter" --benchmark_out="$out" --benchmark_out_format=json "$@" >/dev/null 2>&1; then
    rm -f "$out"; echo "bench: $prog failed" >&2; exit 1
  fi
  local ms
  if ! ms=$(python3 - "$out" <<'PY'
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") != "aggregate"]
bad = [b for b in runs if b.get("error_occurred")]
if bad:
    sys.exit("%s: %s" % (bad[0]["name"], bad[0].get("error_message", "error")))
if len(runs) != 1:
    sys.exit("expected one run, got %d" % len(runs))
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[runs[0]["time_unit"]]
print("%.1f" % (runs[0]["real_time"] * scale))
PY
  ); then
    rm -f "$out"; echo "bench: $prog --benchmark_filter=$filter gave no usable result" >&2; exit 1
  fi
  rm -f "$out"
  echo "$ms"
}

# gbench_all PROGRAM FILTER [ARG...]: runs the benchmarks of PROGRAM matching FILTER in one
# process and prints "NAME MS" for each run (wall time per iteration); stops on any error.
gbench_all() {
  local prog="$1" filter="$2" out
  shift 2
  out="$(mktemp)"
  if ! "$prog" --benchmark_filter="$filter" --benchmark_out="$out" --benchmark_out_format=json "$@" >/dev/null 2>&1; then
    rm -f "$out"; echo "bench: $prog failed" >&2; exit 1
  fi
  if ! python3 - "$out" <<'PY'
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") != "aggregate"]
if not runs:
    sys.exit("no benchmark matched")
for b in runs:
    if b.get("error_occurred"):
        sys.exit("%s: %s" % (b["name"], b.get("error_message", "error")))
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    print(b["name"], "%.1f" % (b["real_time"] * scale))
PY
  then
    rm -f "$out"; echo "bench: $prog --benchmark_filter=$filter gave no usable result" >&2; exit 1
  fi
  rm -f "$out"
}

# batch_work WORK: the folders quorvel-batch runs with under WORK: an empty start folder, the
# program and settings folders (kept from run to run, as a user's are), the desktop entry's
# data folder and the runtime folder of the work file, so that nothing outside WORK is touched.
batch_work() { mkdir -p "$1/start" "$1/home" "$1/config" "$1/data" && mkdir -p -m 700 "$1/run"; }

# run_batch BUILD_DIR WORK SCRIPT: one whole quorvel-batch process (start-up, the script,
# shut-down) on the folders of batch_work; its printed lines are dropped. Fails when the script
# fails (end a script with `expect error null` to fail on a handler's error too).
run_batch() {
  XDG_DATA_HOME="$2/data" XDG_RUNTIME_DIR="$2/run" \
    "$1/quorvel-batch" --home "$2/home" --config "$2/config" --start "$2/start" "$3" >/dev/null
}

# make_files FOLDER PRINTF_PATTERN N: N empty files named by the pattern with 1 ... N.
make_files() {
  mkdir -p "$1"
  (cd "$1" && seq -f "$2" 1 "$3" | xargs -d '\n' touch)
}

# count_named FOLDER REGEX: how many names in the folder match the (extended) regex.
count_named() { ls -U "$1" | grep -cE "$2" || true; }

# The batch rename of a whole folder from one form of names to the other, as a user does it: the
# name fields, then "批量改名". Names in ASCII (f12.txt <-> g12.txt: the first letter cut, the
# other put in front) or in Chinese (第12章.txt <-> 第12回.txt: the last character cut, the other
# added at the end).
rename_recipe() {  # folder kind(ascii|chinese) to(a|b) -> script on stdout
  local dir="$1" kind="$2" to="$3"
  echo "browse \"$dir\""
  if [ "$kind" = ascii ]; then
    printf 'set Edit3 1\nset Edit4 ""\nrun Edit4DblClick\n'
    printf 'set Edit7 %s\nset Edit8 ""\nrun Edit8DblClick\n' "$([ "$to" = a ] && echo f || echo g)"
  else
    printf 'set Edit3 ""\nset Edit4 2\nrun Edit4DblClick\n'
    printf 'set Edit7 ""\nset Edit8 %s\nrun Edit8DblClick\n' "$([ "$to" = a ] && echo 章 || echo 回)"
  fi
  printf 'run Button2Click\nexpect error null\n'
}
rename_pattern() {  # kind form(a|b) -> printf pattern of the file names
  case "$1$2" in
    asciia) echo 'f%.0f.txt' ;; asciib) echo 'g%.0f.txt' ;;
    chinesea) echo '第%.0f章.txt' ;; chineseb) echo '第%.0f回.txt' ;;
  esac
}
# rename_rounds RUNS FOLDER KIND N FIRST SECOND PREPARE TIMED: the rounds of a rename of the
# folder's N names back and forth between their two forms (form a at the start). Each round runs
# both sides once, in alternating order, each taking the names to the other form: `PREPARE SIDE`
# untimed, then `TIMED SIDE FORM` (the form to reach) timed, its result checked. Sets the arrays
# first_ms and second_ms to the times of each side.
rename_rounds() {
  local runs="$1" dir="$2" kind="$3" n="$4" first="$5" second="$6" prepare="$7" timed="$8"
  local form=a to r side t
  first_ms=() second_ms=()
  for r in $(seq "$runs"); do
    for side in $( ((r % 2)) && echo "$first $second" || echo "$second $first"); do
      to=$([ $form = a ] && echo b || echo a)
      "$prepare" "$side"
      bench_settle
      bench_time t "$timed" "$side" "$to"
      if [ "$side" = "$first" ]; then first_ms+=("$t"); else second_ms+=("$t"); fi
      form=$to
      [ "$(count_named "$dir" "$(rename_regex "$kind" $form)")" -eq "$n" ] || { echo "bench: $side left files unrenamed" >&2; exit 1; }
    done
  done
}
rename_regex() {  # kind form -> regex matching exactly the names of that form
  case "$1$2" in
    asciia) echo '^f[0-9]+\.txt$' ;; asciib) echo '^g[0-9]+\.txt$' ;;
    chinesea) echo '^第[0-9]+章\.txt$' ;; chineseb) echo '^第[0-9]+回\.txt$' ;;
  esac
}
