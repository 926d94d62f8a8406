#!/usr/bin/env bash
# The window program started as the desktop entry starts it: with a folder, then a file, then
# nothing as its argument, on a display of its own, and closed as a session ends it (SIGTERM).
# Its shut-down steps write tool.ini, whose 文件目录 lists the files it browsed; the desktop entry
# it leaves behind must pass desktop-file-validate. Everything lives in a fresh folder: the
# program never sees the real home.
set -euo pipefail
program="$(realpath "$1")"
tmp="$(mktemp -d /tmp/quorvel-launch-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" XDG_CONFIG_HOME="$tmp/home/.config"
export XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=offscreen
unset QUORVEL_HOME QUORVEL_CONFIG
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$tmp/elsewhere"
chmod 700 "$XDG_RUNTIME_DIR"
books="$tmp/books 第一部"
mkdir -p "$books" "$books/sub"
touch "$books/a.txt" "$books/第1章.txt" "$tmp/elsewhere/other.txt"
settings="$XDG_CONFIG_HOME/quorvel/tool.ini"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the program in $tmp/elsewhere with the given arguments, waits until its window is up,
# ends it with SIGTERM and waits until it has closed.
launch() {
  rm -f "$settings"
  rm -rf "$XDG_DATA_HOME/quorvel"
  (cd "$tmp/elsewhere" && exec "$program" "$@") >"$tmp/out" 2>&1 &
  local pid=$! i
  for i in $(seq 1 300); do
    [ -d "$XDG_DATA_HOME/quorvel/改名日记" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$tmp/out" >&2; fail "the program ended by itself"; }
    sleep 0.1
  done
  sleep 0.5
  kill -TERM "$pid"
  for i in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fail "the program did not close on SIGTERM"; fi
  wait "$pid" || fail "the program closed with status $?"
}
# The 文件目录 line of tool.ini, as UTF-8.
browsed() { iconv -f GB18030 -t UTF-8 "$settings" | tr -d '\r' | sed -n '/^\[文件目录\]$/{n;p}'; }

launch "$books"
[ "$(browsed)" = "id=$books/a.txt;$books/第1章.txt;" ] || fail "folder argument: $(browsed)"

launch "$books/第1章.txt"
[ "$(browsed)" = "id=$books/a.txt;$books/第1章.txt;" ] || fail "file argument: $(browsed)"

launch "file://$(python3 -c 'import sys,urllib.parse;print(urllib.parse.quote(sys.argv[1]))' "$books")"
[ "$(browsed)" = "id=$books/a.txt;$books/第1章.txt;" ] || fail "file: URL argument: $(browsed)"

launch
[ "$(browsed)" = "id=$tmp/elsewhere/other.txt;" ] || fail "no argument: $(browsed)"

# A path that is not there: the program says so and opens the folder it was started in.
launch "$tmp/missing"
[ "$(browsed)" = "id=$tmp/elsewhere/other.txt;" ] || fail "missing argument: $(browsed)"

# What the close left for the desktop: a valid, visible launcher handing over the chosen item,
# the icon it names, and the window's place beside tool.ini.
entry="$XDG_DATA_HOME/applications/quorvel.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qxF "Exec=$program %f" "$entry" || grep -qx 'Exec=".*" %f' "$entry" || fail "Exec: $(grep ^Exec= "$entry")"
grep -qx "Icon=quorvel" "$entry" || fail "no Icon"
grep -qx "Categories=Utility;FileTools;" "$entry" || fail "no Categories"
grep -q "NoDisplay" "$entry" && fail "NoDisplay is set"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is not installed (desktop-file-utils)"
report="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
head -c 200 "$XDG_DATA_HOME/icons/hicolor/scalable/apps/quorvel.svg" | grep -q "<svg" || fail "no icon"
grep -q "^Width=" "$XDG_CONFIG_HOME/quorvel/window.ini" || fail "no window.ini"
echo "launch: 5 passed, 0 failed"
