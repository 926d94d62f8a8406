#!/usr/bin/env bash
# A rewrite batch killed part way, then undone: quorvel-batch converts many saved pages to text
# in place ("htm=>txt"), or replaces a word in as many UTF-8 texts, and is killed (kill -9) at
# several points; the restore of the batch's journal then gives every file back byte for byte,
# whichever rewrites had taken place, also where a snapshot made with "cp -al" shared a file and
# was edited in place meanwhile.
set -euo pipefail
batch="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/user" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/user/data" LC_ALL=C.UTF-8
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

n=1200
mkdir -p "$work/orig"
for ((i = 1; i <= n; i++)); do
  # GBK text in a page; some pages share their inode with a snapshot, one is read-only.
  printf '<html><head><title>\xb5\xda%d\xd5\xc2</title></head>\r\n<body><p>\xb5\xda\xd2\xbb\xb6\xce %d</p>\r\n<p>&amp;%d</p></body></html>\r\n' \
    "$i" "$i" "$i" >"$work/orig/p$i.htm"
done
chmod 444 "$work/orig/p7.htm"
# The same number of UTF-8 texts holding the word the replace takes ("旧词" -> "新词").
mkdir -p "$work/orig-utf8"
for ((i = 1; i <= n; i++)); do
  printf '\xe7\xac\xac%d\xe7\xab\xa0\r\n\xe6\x97\xa7\xe8\xaf\x8d %d\r\n' "$i" "$i" >"$work/orig-utf8/p$i.htm"
done
chmod 444 "$work/orig-utf8/p7.htm"

steps_done() { # rewrites recorded so far
  local f
  f="$(find "$work/home" -name '.rw*.steps' 2>/dev/null | head -n 1)"
  [ -n "$f" ] && grep -c $'\t' "$f" || echo 0
}

for job in convert replace; do
  orig="$work/orig"
  [ "$job" = replace ] && orig="$work/orig-utf8"
  for point in 1 300 800; do
    rm -rf "$work/pages" "$work/snap" "$work/home" "$work/config" "$work/start"
    mkdir -p "$work/home" "$work/config" "$work/start"
    cp -a "$orig" "$work/pages"
    cp -al "$work/pages" "$work/snap"
    cat >"$work/convert.qb" <<QB
browse "$work/pages"
check CheckBox1 on
set Edit20 ""
run BitBtn1MouseDown
QB
    cat >"$work/replace.qb" <<QB
browse "$work/pages"
yes
answer "旧词"
answer "新词"
answer 0
answer 0
run N42Click
QB
    "$batch" --home "$work/home" --config "$work/config" --start "$work/start" "$work/$job.qb" >/dev/null 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null && [ "$(steps_done)" -lt "$point" ]; do sleep 0.01; done
    kill -9 "$pid" 2>/dev/null || { echo "the batch ended before it was killed at $point" >&2; exit 1; }
    wait "$pid" 2>/dev/null || true
    killed_at="$(steps_done)"
    [ "$killed_at" -lt "$n" ] || { echo "the batch was not cut short at $point" >&2; exit 1; }

    # An editor saving in place through the snapshot writes into the inode the two names shared
    # (p1.htm is listed first: rewritten by now).
    truncate -s 0 "$work/snap/p1.htm"
    printf 'edited in the snapshot' >>"$work/snap/p1.htm"

    list="$(find "$work/home" -name 'rw*.ini' | head -n 1)"
    [ -n "$list" ] || { echo "no journal after the kill at $point" >&2; exit 1; }
    cat >"$work/undo.qb" <<QB
file "$list"
run RadioButton7Click
QB
    "$batch" --home "$work/home" --config "$work/config" --start "$work/start" "$work/undo.qb" >"$work/undo.out" 2>&1 ||
      { cat "$work/undo.out" >&2; exit 1; }
    # Every page as before; what a kill leaves is at most a temporary file of the program's own.
    if ! diff -r -x '.quorvel-*' "$orig" "$work/pages" >/dev/null; then
      echo "killed after $killed_at rewrites: the undo did not give every file back" >&2
      diff -rq -x '.quorvel-*' "$orig" "$work/pages" | head >&2
      exit 1
    fi
    diff -r -x p1.htm "$orig" "$work/snap" >/dev/null || { echo "a snapshot link was written through" >&2; exit 1; }
    [ "$(cat "$work/snap/p1.htm")" = "edited in the snapshot" ] || { echo "the undo wrote through the snapshot" >&2; exit 1; }
    echo "$job killed after $killed_at of $n rewrites: every file back"
  done
done
