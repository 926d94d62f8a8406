#!/usr/bin/env bash
# Journals against kill -9: a batch rename of a 20,000-file rotation f1 -> f2 -> ... -> f20000
# -> f1 (each file holding its own name), and one of the same files each to a name of its own,
# are killed at several points, from inside at exact steps
# and from outside after a random delay; the next run completes its journal at start-up and its
# restore undoes it: every file is back under its own name with its own content, and nothing
# else is left, every time. Then the same for a move of the files to another file system (two
# tmpfs mounted here, so this part needs root; it says so and is skipped otherwise).
# Usage: journal_kill.sh QUORVEL_BATCH [FILES]
set -euo pipefail
batch="$(realpath "$1")"
n="${2:-20000}"
work="$(mktemp -d)"
mounted=()
cleanup() {
  local m
  for m in "${mounted[@]}"; do umount "$m" 2>/dev/null || true; done
  [ -n "${KEEP_WORK:-}" ] && { echo "kept $work" >&2; return; }
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/user" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/user/.local/share"
home="$work/home" config="$work/config" start="$work/start"
mkdir -p "$HOME" "$home" "$config" "$start"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
day="$(date +%Y-%-m-%-d)"
fail() { echo "FAILED: $*" >&2; exit 1; }

# FOLDER: n files f1.txt ... fn.txt, each holding its own name.
make_files() {
  python3 - "$1" "$n" <<'PY'
import os, sys
d, n = sys.argv[1], int(sys.argv[2])
os.makedirs(d, exist_ok=True)
for i in range(1, n + 1):
    with open(os.path.join(d, "f%d.txt" % i), "w") as f:
        f.write("f%d.txt" % i)
PY
}
# FOLDER [EXPECT_EMPTY...]: every file back under its own name with its own content, and nothing
# else there; the other folders given are empty.
check_back() {
  python3 - "$n" "$@" <<'PY'
import os, sys
n, d, empty = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
names = set(os.listdir(d))
want = {"f%d.txt" % i for i in range(1, n + 1)}
if names != want:
    sys.exit("%s: %d names missing (%s), %d extra (%s)" % (d, len(want - names), sorted(want - names)[:5],
                                                         len(names - want), sorted(names - want)[:5]))
wrong = [m for m in want if open(os.path.join(d, m)).read() != m]
if wrong:
    sys.exit("%s: %d files hold another file's content (%s)" % (d, len(wrong), sorted(wrong)[:5]))
for e in empty:
    left = os.listdir(e)
    if left:
        sys.exit("%s is not empty: %s" % (e, sorted(left)[:5]))
PY
}
# FOLDER: how many entries it holds.
count() { python3 -c 'import os, sys; print(len(os.listdir(sys.argv[1])))' "$1"; }

# The batch script: the rotation as ListBox1, ListBox2 and ListBox3, then "批量改名".
rotation_script() {
  python3 - "$1" "$n" <<'PY'
import sys
d, n = sys.argv[1], int(sys.argv[2])
print("items ListBox1 " + " ".join('"%s/f%d.txt"' % (d, i) for i in range(1, n + 1)))
print("items ListBox2 " + " ".join("f%d" % (i % n + 1) for i in range(1, n + 1)))
print("items ListBox3 " + " ".join(["txt"] * n))
print("run Button2Click")
PY
}
# The same files renamed each to a name of its own (f1 -> g1, ...): no rename waits for another,
# so the renames' system calls are made on a thread beside the batch's own.
plain_script() {
  python3 - "$1" "$n" <<'PY'
import sys
d, n = sys.argv[1], int(sys.argv[2])
print("items ListBox1 " + " ".join('"%s/f%d.txt"' % (d, i) for i in range(1, n + 1)))
print("items ListBox2 " + " ".join("g%d" % i for i in range(1, n + 1)))
print("items ListBox3 " + " ".join(["txt"] * n))
print("run Button2Click")
PY
}
move_script() {  # FROM TO: every file of FROM listed, then "框内文件" > "移动" into TO
  python3 - "$1" "$2" "$n" <<'PY'
import sys
d, to, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
print('browse "%s"' % d)
print("items ListBox1 " + " ".join('"%s/f%d.txt"' % (d, i) for i in range(1, n + 1)))
print('file "%s/选择保存路径"' % to)
print("run N38Click")
PY
}
# JOURNAL_FOLDER: where in its batch the kill came, as the journal's companion tells it.
where_killed() {
  local c
  c="$(find "$1" -name '.*.steps' | head -1)"
  [ -n "$c" ] || { echo " (no journal yet)"; return; }
  echo " ($(grep -ac '^i ' "$c") steps planned, $(grep -ac '^b ' "$c") blocks run, $(grep -aq '^e ' "$c" && echo ended || echo cut short))"
}
run_batch() { "$batch" --home "$home" --config "$config" --start "$start" "$1" >"$work/out" 2>&1; }

# SCRIPT KILL: runs the batch, killed from inside at a step ("step=N", "placed=N") or from
# outside after a random delay ("random"), or not at all ("none").
run_killed() {
  local script="$1" how="$2" status=0
  local step=0 placed=0
  case "$how" in
    step=*) step="${how#step=}" ;;
    placed=*) placed="${how#placed=}" ;;
  esac
  # In the background, so the shell does not report the kill; exec, so the job is the batch.
  (QUORVEL_TEST_KILL_AT_STEP="$step" QUORVEL_TEST_KILL_AT_PLACED="$placed" \
     exec "$batch" --home "$home" --config "$config" --start "$start" "$script" >"$work/out" 2>&1) &
  local pid=$!
  if [ "$how" = random ]; then
    # Up to about three seconds: from start-up to past the end of a batch of the sanitized build.
    sleep "$((RANDOM % 3)).$((RANDOM % 10))"
    kill -9 "$pid" 2>/dev/null || true
  fi
  { wait "$pid"; } 2>/dev/null || status=$?
  if [ "$how" != none ] && [ "$how" != random ] && [ "$status" -ne 137 ]; then
    cat "$work/out" >&2
    fail "$how: the batch was not killed (status $status)"
  fi
  if [ "$how" = none ] && [ "$status" -ne 0 ]; then cat "$work/out" >&2; fail "the batch failed"; fi
  return 0
}

# As root the files live on two tmpfs mounted here (so the move crosses file systems, and the
# files' data never goes to the disk: deleting 20,000 written files from a disk can take long).
crossing=no
if [ "$(id -u)" -eq 0 ] && mkdir -p "$work/a" "$work/b" && mount -t tmpfs -o size=256m quorvel-a "$work/a" 2>/dev/null; then
  mounted+=("$work/a")
  mount -t tmpfs -o size=256m quorvel-b "$work/b" || fail "cannot mount a second tmpfs"
  mounted+=("$work/b")
  crossing=yes
fi

# The rename: killed before the first step, after the step aside, in the middle, after the last
# step but before its outcome was recorded, at random, and not at all.
rot="$start/rot"
[ $crossing = yes ] && rot="$work/a/rot"
make_files "$rot"
rotation_script "$rot" >"$work/rotate.qb"
printf 'file "%s"\nrun RadioButton7Click\nexpect error null\n' "$home/改名日记/ren${day}x${n}.ini" >"$work/undo.qb"
# WHAT SCRIPT HOW...: the batch killed at each point, then undone.
kill_and_undo() {
  local what="$1" script="$2" how at
  shift 2
  for how in "$@"; do
    rm -rf "$home/改名日记"
    mkdir -p "$home/改名日记"
    run_killed "$script" "$how"
    at="$(where_killed "$home/改名日记")"
    [ "$(count "$rot")" -eq "$n" ] || fail "$what $how: $(count "$rot") entries in the folder, not $n"
    run_batch "$work/undo.qb" || { cat "$work/out" >&2; fail "$what $how: the restore failed"; }
    check_back "$rot" || fail "$what $how: not every file is back"
    echo "$what killed at $how$at: every file back"
  done
}
kill_and_undo rename "$work/rotate.qb" step=1 step=2 "step=$((n / 2))" "step=$((n + 2))" random none

# The plain rename: killed at its first step, in the middle of a block, after a block's last
# step but before its outcome was recorded (the next block's intents are made durable by then),
# at random, and not at all.
plain_script "$rot" >"$work/plain.qb"
last=$((n > 4096 ? 4097 : n + 1))
kill_and_undo "plain rename" "$work/plain.qb" step=1 "step=$((n / 3))" "step=$last" random none

# The move to another file system.
if [ $crossing = no ]; then
  echo "move across file systems: skipped (mounting a second file system needs root)"
  exit 0
fi
rm -rf "$rot"
src="$work/a/src" dest="$work/b/dest"
make_files "$src"
mkdir -p "$dest"
move_script "$src" "$dest" >"$work/move.qb"
printf 'file "%s"\nrun N8Click\nexpect error null\n' "$home/移动日记/fd${n}.ini" >"$work/moveback.qb"
# Killed before the first move, in the middle of a block, after a copy was put in place but
# before its source went, after a block's last move but before its outcome was recorded (the
# first block holds 4,096 moves), at random, and not at all.
last=$((n > 4096 ? 4097 : n + 1))
for how in step=1 "step=$((n / 3))" "placed=$((n / 2))" "step=$last" random none; do
  rm -rf "$home/移动日记"
  mkdir -p "$home/移动日记"
  run_killed "$work/move.qb" "$how"
  at="$(where_killed "$home/移动日记")"
  [ "$(( $(count "$src") + $(count "$dest") ))" -ge "$n" ] || fail "move $how: files lost"
  run_batch "$work/moveback.qb" || { cat "$work/out" >&2; fail "move $how: the restore failed"; }
  check_back "$src" "$dest" || fail "move $how: not every file is back"
  echo "move across file systems killed at $how$at: every file back"
done
