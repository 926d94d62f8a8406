#!/usr/bin/env bash
# The install rules, staged with DESTDIR from the package's build: every file in its place, the
# desktop entry, metainfo and manual pages valid, and the staged programs working from where
# they were put: quorvel-batch converts a picture with the module installed for it, and the
# window, installed, leaves the desktop entries to its package.
set -euo pipefail
build="$1"; version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }
passed=0

prefix="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
libdir="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")"
[ "$prefix" = /usr ] || fail "the package is built for $prefix"
root="$stage/usr"
expected="bin/quorvel
bin/quorvel-batch
$libdir/quorvel/quorvel-images.so
share/applications/quorvel.desktop
share/doc/quorvel/changelog.gz
share/doc/quorvel/copyright
share/icons/hicolor/128x128/apps/quorvel.png
share/icons/hicolor/16x16/apps/quorvel.png
share/icons/hicolor/22x22/apps/quorvel.png
share/icons/hicolor/24x24/apps/quorvel.png
share/icons/hicolor/256x256/apps/quorvel.png
share/icons/hicolor/32x32/apps/quorvel.png
share/icons/hicolor/48x48/apps/quorvel.png
share/icons/hicolor/64x64/apps/quorvel.png
share/icons/hicolor/scalable/apps/quorvel.svg
share/man/man1/quorvel-batch.1.gz
share/man/man1/quorvel.1.gz
share/metainfo/org.quorvel.quorvel.metainfo.xml"
found="$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)"
[ "$(find "$stage" -mindepth 1 -maxdepth 1)" = "$stage/usr" ] || fail "installed outside /usr: $(ls "$stage")"
[ "$found" = "$(sort <<<"$expected")" ] || fail "installed files differ:
$(diff <(sort <<<"$expected") <(echo "$found"))"
passed=$((passed + 1))

# Each PNG is the size its folder names.
for png in "$root"/share/icons/hicolor/*x*/apps/quorvel.png; do
  size="$(basename "$(dirname "$(dirname "$png")")")"
  read -r w h < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$png")
  [ "${w}x$h" = "$size" ] || fail "$png is ${w}x$h"
done
passed=$((passed + 1))

report="$(desktop-file-validate "$root/share/applications/quorvel.desktop" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=quorvel %f' "$root/share/applications/quorvel.desktop" || fail "the installed entry does not start quorvel by name"
appstreamcli validate --no-net --pedantic "$root/share/metainfo/org.quorvel.quorvel.metainfo.xml" >"$work/as" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/as")"
grep -q "<release version=\"$version\"" "$root/share/metainfo/org.quorvel.quorvel.metainfo.xml" || fail "metainfo: no release $version"
passed=$((passed + 1))

for page in quorvel quorvel-batch; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man $page: $warnings"
  [ "$(MANPATH="$root/share/man" man -w "$page")" = "$root/share/man/man1/$page.1.gz" ] || fail "man -w $page"
  LC_ALL=C.UTF-8 man -l "$root/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "Quorvel $version" || fail "man $page: no version"
done
LC_ALL=C.UTF-8 man -l "$root/share/man/man1/quorvel-batch.1.gz" 2>/dev/null | col -b >"$work/page"
for heading in SCRIPTS "EXIT STATUS" ENVIRONMENT FILES; do grep -qx "$heading" "$work/page" || fail "man quorvel-batch: no $heading"; done
grep -q "/usr/$libdir/quorvel/quorvel-images.so" "$work/page" || fail "man quorvel-batch does not name the module's place"
passed=$((passed + 1))

# The staged programs, from where they were put.
[ "$("$root/bin/quorvel-batch" --version)" = "quorvel-batch (Quorvel) $version" ] || fail "staged quorvel-batch --version"
[ "$("$root/bin/quorvel" --version)" = "quorvel (Quorvel) $version" ] || fail "staged quorvel --version"
export HOME="$work/user" XDG_DATA_HOME="$work/user/data" XDG_CONFIG_HOME="$work/user/config" XDG_RUNTIME_DIR="$work/run"
unset QUORVEL_HOME QUORVEL_CONFIG
mkdir -p "$HOME" "$work/out" "$work/start"
mkdir -m 700 "$XDG_RUNTIME_DIR"
source "$(dirname "${BASH_SOURCE[0]}")/../support/picture_script.sh"
picture_script "$work" "$work/out"
(cd "$work/start" && "$root/bin/quorvel-batch" "$work/convert.qb") >"$work/log" 2>&1 || fail "staged quorvel-batch: $(cat "$work/log")"
grep -qx 'error: null' "$work/log" && is_jpeg "$work/out/x.jpeg" || fail "no JPEG written: $(cat "$work/log")"
[ -d "$XDG_DATA_HOME/quorvel/改名日记" ] || fail "the batch program did not use the user's data folder"
passed=$((passed + 1))

# The installed window, closed as a session closes it, writes no desktop entry or icon.
rm -rf "$XDG_DATA_HOME/quorvel"
QT_QPA_PLATFORM=offscreen "$root/bin/quorvel" "$work/start" >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  [ -d "$XDG_DATA_HOME/quorvel/改名日记" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the staged window ended by itself: $(cat "$work/log")"
  sleep 0.1
done
sleep 0.5
kill -TERM "$pid"
wait "$pid" || fail "the staged window closed with status $?: $(cat "$work/log")"
[ -f "$XDG_CONFIG_HOME/quorvel/tool.ini" ] || fail "the staged window wrote no settings"
[ -e "$XDG_DATA_HOME/applications" ] && fail "the installed window wrote a desktop entry"
[ -e "$XDG_DATA_HOME/icons" ] && fail "the installed window wrote an icon"
passed=$((passed + 1))
echo "staged install: $passed passed, 0 failed"
