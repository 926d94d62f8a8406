#!/usr/bin/env bash
# Runs one scenario script in fresh folders. Beside NAME.qb may stand NAME.setup.sh (prepares the
# folders) and NAME.check.sh (checks the disk afterwards); both get HOME_DIR, CONFIG_DIR and
# START_DIR. In the script, @HOME@, @CONFIG@ and @START@ stand for those folders, @DATE@ for
# today as journal names write it (2026-1-5).
set -euo pipefail
batch="$1"; script="$2"
stem="${script%.qb}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME_DIR="$work/home" CONFIG_DIR="$work/config" START_DIR="$work/start"
mkdir -p "$HOME_DIR" "$CONFIG_DIR" "$START_DIR"
export HOME="$work/user" XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/user/.local/share"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
if [ -f "$stem.setup.sh" ]; then (cd "$START_DIR" && bash "$stem.setup.sh"); fi
sed -e "s|@DATE@|$(date +%Y-%-m-%-d)|g" -e "s|@HOME@|$HOME_DIR|g" -e "s|@CONFIG@|$CONFIG_DIR|g" -e "s|@START@|$START_DIR|g" "$script" > "$work/script.qb"
"$batch" --home "$HOME_DIR" --config "$CONFIG_DIR" --start "$START_DIR" "$work/script.qb"
if [ -f "$stem.check.sh" ]; then (cd "$START_DIR" && bash "$stem.check.sh"); fi
