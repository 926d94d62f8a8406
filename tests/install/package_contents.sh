#!/usr/bin/env bash
# The Debian package: the files the install rules stage and nothing else, owned by root, the
# libraries it runs with declared, and clean under lintian.
set -euo pipefail
build="$1"; version="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
deb="$(ls "$build"/quorvel_"$version"_*.deb)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0

echo "$deb:"
dpkg-deb -c "$deb" | tee "$work/list"
DESTDIR="$work/stage" cmake --install "$build" >/dev/null
diff <(awk '$1 !~ /^d/ {print $6}' "$work/list" | sed 's|^\./||' | sort) \
     <(cd "$work/stage" && find . ! -type d | sed 's|^\./||' | sort) || fail "the package's files are not the staged ones"
awk '$2 != "root/root" {bad = 1} END {exit bad}' "$work/list" || fail "files not owned by root"
passed=$((passed + 1))

dpkg-deb -f "$deb" Package Version Depends Recommends | tee "$work/control"
grep -qx "Version: $version" "$work/control" || fail "version"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libstdc++6; do
  grep -q "^Depends:.*\b$lib\b" "$work/control" || fail "does not depend on $lib"
done
grep -q "^Depends:.*fonts-wqy-microhei" "$work/control" || fail "does not depend on a Chinese font"
passed=$((passed + 1))

# Errors and warnings; lintian's informational tags are left to the maintainer.
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 ||
  fail "lintian: $(grep -v 'running with root privileges' "$work/lintian")"
passed=$((passed + 1))
echo "package contents: $passed passed, 0 failed"
