#!/usr/bin/env bash
# Both programs' command lines as GNU programs have them: --help and --version on standard output
# with status 0 (the window's without any display), a wrong option or operand named on standard
# error with status 2 and nothing run.
set -euo pipefail
batch="$1"; window="$2"; version="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/user" XDG_DATA_HOME="$work/user/data" XDG_CONFIG_HOME="$work/user/config" XDG_RUNTIME_DIR="$work/run"
unset QUORVEL_HOME QUORVEL_CONFIG
mkdir -p "$HOME" "$work/box"
mkdir -m 700 "$XDG_RUNTIME_DIR"
passed=0
fail() { echo "FAIL: $*" >&2; exit 1; }

# run STATUS PROGRAM ARG...: runs it, expects that status; leaves its output in $work/out, err.
run() {
  local want="$1" status=0
  shift
  "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
  [ "$status" = "$want" ] || fail "$* gave status $status, not $want: $(cat "$work/out" "$work/err")"
}

for program in "$batch" "$window"; do
  name="$(basename "$program")"
  # The window answers these before looking for a display.
  for args in "--help" "--version" "--version --help" "--help -platform none"; do
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" $args >"$work/out" 2>"$work/err" </dev/null ||
      fail "$name $args gave status $?"
    [ -s "$work/err" ] && fail "$name $args wrote to standard error: $(cat "$work/err")"
    case "$args" in
      --help*) head -n1 "$work/out" | grep -q "^Usage: $name \[OPTION\]\.\.\." || fail "$name $args: $(head -n1 "$work/out")"
               grep -q -- "--version" "$work/out" || fail "$name --help does not list --version" ;;
      *) [ "$(cat "$work/out")" = "$name (Quorvel) $version" ] || fail "$name $args: $(cat "$work/out")" ;;
    esac
  done
  passed=$((passed + 1))

  # Wrong options and operands: said on standard error, status 2, and nothing started.
  for args in "--bogus" "-x" "--version=3" "a b"; do
    # shellcheck disable=SC2086
    QT_QPA_PLATFORM=offscreen run 2 "$program" $args
    [ -s "$work/out" ] && fail "$name $args wrote to standard output: $(cat "$work/out")"
    grep -q "^Try '$name --help' for more information\.$" "$work/err" || fail "$name $args: $(cat "$work/err")"
    case "$args" in
      "a b") grep -q "extra operand 'b'" "$work/err" || fail "$name $args: $(cat "$work/err")" ;;
      *) [ "$(wc -l <"$work/err")" -ge 2 ] || fail "$name $args does not say what was wrong: $(cat "$work/err")" ;;
    esac
  done
  [ -e "$XDG_DATA_HOME/quorvel" ] && fail "$name made its program folder on a wrong command line"
  passed=$((passed + 1))
done

# quorvel-batch: a script is needed; options take their value after = too, and a script
# named - is standard input.
run 2 "$batch"
grep -q "missing script operand" "$work/err" || fail "no script: $(cat "$work/err")"
echo 'expect error null' |
  "$batch" --home="$work/box/home" --config="$work/box/config" --start="$work/box" - >"$work/out" 2>&1 ||
  fail "--home=DIR ... -: $(cat "$work/out")"
[ -d "$work/box/home/改名日记" ] || fail "--home=DIR was not taken"
[ -e "$XDG_DATA_HOME/quorvel" ] && fail "--home=DIR: the default program folder was made"
passed=$((passed + 1))
echo "options: $passed passed, 0 failed"
