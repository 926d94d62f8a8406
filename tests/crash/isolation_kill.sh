#!/usr/bin/env bash
# Isolation against kill -9: N files f1.txt ... fN.txt in one folder, each renamed gI.txt and
# moved into 同名文件 (two journalled steps per file), killed before the first step, after the
# first rename, in the middle, after the last step but before its outcome was recorded, and not
# at all; the next run completes the journal at start-up and its restore puts every file back
# under its own name with its own content, and 同名文件 is left empty, every time.
# Usage: isolation_kill.sh QUORVEL_BATCH [FILES]
set -euo pipefail
batch="$(realpath "$1")"
n="${2:-300}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/user" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/user/.local/share"
home="$work/home" config="$work/config" start="$work/start"
mkdir -p "$HOME" "$home" "$config" "$start"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
fail() { echo "FAILED: $*" >&2; exit 1; }
top="$start/top"

python3 - "$top" "$n" >"$work/isolate.qb" <<'PY'
import os, sys
d, n = sys.argv[1], int(sys.argv[2])
os.makedirs(d)
for i in range(1, n + 1):
    with open(os.path.join(d, "f%d.txt" % i), "w") as f:
        f.write("f%d.txt" % i)
print('browse "%s"' % d)
print("items ListBox1 " + " ".join('"%s/f%d.txt"' % (d, i) for i in range(1, n + 1)))
print("items ListBox2 " + " ".join("g%d" % i for i in range(1, n + 1)))
print("items ListBox3 " + " ".join(["txt"] * n))
print("run N101Click")
print("expect error null")
PY
printf 'file "%s"\nrun N8Click\nexpect error null\n' "$home/移动日记/fd$((2 * n)).ini" >"$work/undo.qb"

check_back() {
  python3 - "$top" "$n" <<'PY'
import os, sys
d, n = sys.argv[1], int(sys.argv[2])
names = set(os.listdir(d)) - {"同名文件"}
want = {"f%d.txt" % i for i in range(1, n + 1)}
if names != want:
    sys.exit("%d names missing (%s), %d extra (%s)" % (len(want - names), sorted(want - names)[:5],
                                                     len(names - want), sorted(names - want)[:5]))
wrong = [m for m in want if open(os.path.join(d, m)).read() != m]
if wrong:
    sys.exit("%d files hold another file's content (%s)" % (len(wrong), sorted(wrong)[:5]))
left = os.listdir(os.path.join(d, "同名文件")) if os.path.isdir(os.path.join(d, "同名文件")) else []
if left:
    sys.exit("同名文件 is not empty: %s" % sorted(left)[:5])
PY
}

for how in 1 2 "$n" "$((2 * n + 1))" none; do
  rm -rf "$home/移动日记"
  mkdir -p "$home/移动日记"
  status=0
  step=0
  [ "$how" = none ] || step="$how"
  (QUORVEL_TEST_KILL_AT_STEP="$step" exec "$batch" --home "$home" --config "$config" --start "$start" \
     "$work/isolate.qb" >"$work/out" 2>&1) &
  pid=$!
  { wait "$pid"; } 2>/dev/null || status=$?
  if [ "$how" = none ]; then
    [ "$status" -eq 0 ] || { cat "$work/out" >&2; fail "the isolation failed"; }
    [ "$(ls "$top/同名文件" | wc -l)" -eq "$n" ] || fail "not every file was isolated"
  else
    [ "$status" -eq 137 ] || { cat "$work/out" >&2; fail "step $how: the batch was not killed (status $status)"; }
  fi
  "$batch" --home "$home" --config "$config" --start "$start" "$work/undo.qb" >"$work/out" 2>&1 ||
    { cat "$work/out" >&2; fail "step $how: the restore failed"; }
  check_back || fail "step $how: not every file is back"
  echo "isolation killed at step $how: every file back"
done
