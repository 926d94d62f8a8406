#!/usr/bin/env bash
# The Debian package installed as a user installs it (apt, as root), used from the search path
# and man, and removed without a trace. Skipped (status 77) where that cannot be done: not root,
# no apt, or a quorvel package that this test did not install is already there.
set -euo pipefail
build="$1"; version="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "skipped: $*"; exit 77; }
deb="$(ls "$build"/quorvel_"$version"_*.deb)"
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v apt-get >/dev/null && [ -w /var/lib/dpkg ] || skip "no apt-get here, or dpkg's database is read-only"

# One install at a time on this machine (other checkouts run this test too).
exec 9>/tmp/quorvel-package-test.lock
flock -w 1200 9 || fail "another package test held the lock for 20 minutes"
if dpkg-query -W -f='${Status}' quorvel 2>/dev/null | grep -q 'installed'; then
  skip "a quorvel package is installed on this machine already; it is left alone"
fi
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 \
    -o "DPkg::Options::=--path-include=/usr/share/man/man1/quorvel*" "$@"
}
work="$(mktemp -d)"
trap 'apt_get purge quorvel >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
passed=0

apt_get install --no-install-recommends "$deb" >"$work/apt" 2>&1 || fail "apt-get install: $(cat "$work/apt")"
[ "$(command -v quorvel-batch)" = /usr/bin/quorvel-batch ] || fail "quorvel-batch is not on the search path: $(command -v quorvel-batch)"
[ "$(quorvel-batch --version)" = "quorvel-batch (Quorvel) $version" ] || fail "quorvel-batch --version: $(quorvel-batch --version)"
[ "$(quorvel --version)" = "quorvel (Quorvel) $version" ] || fail "quorvel --version"
[ "$(man -w quorvel-batch)" = /usr/share/man/man1/quorvel-batch.1.gz ] || fail "man -w quorvel-batch: $(man -w quorvel-batch 2>&1)"
[ "$(man -w quorvel)" = /usr/share/man/man1/quorvel.1.gz ] || fail "man -w quorvel: $(man -w quorvel 2>&1)"
passed=$((passed + 1))

# The installed quorvel-batch finds its picture module.
export HOME="$work/user" XDG_DATA_HOME="$work/user/data" XDG_CONFIG_HOME="$work/user/config" XDG_RUNTIME_DIR="$work/run"
unset QUORVEL_HOME QUORVEL_CONFIG
mkdir -p "$HOME" "$work/out"
mkdir -m 700 "$XDG_RUNTIME_DIR"
source "$(dirname "${BASH_SOURCE[0]}")/../support/picture_script.sh"
picture_script "$work" "$work/out"
quorvel-batch - <"$work/convert.qb" >"$work/log" 2>&1 || fail "installed quorvel-batch: $(cat "$work/log")"
grep -qx 'error: null' "$work/log" && is_jpeg "$work/out/x.jpeg" || fail "no JPEG written: $(cat "$work/log")"
passed=$((passed + 1))

apt_get purge quorvel >"$work/apt" 2>&1 || fail "apt-get purge: $(cat "$work/apt")"
for f in /usr/bin/quorvel /usr/bin/quorvel-batch /usr/share/man/man1/quorvel-batch.1.gz /usr/share/applications/quorvel.desktop; do
  [ -e "$f" ] && fail "$f is left after removing the package"
done
passed=$((passed + 1))
echo "package install: $passed passed, 0 failed"
