#!/usr/bin/env bash
# The batch rename with its plan checked first (every row sorted into renamed, unchanged or
# refused before anything moves) against the program before the check, as whole processes; the
# goal is at most 1.05. Same runs and arguments as rename_journal_vs_before.sh.
# Usage: bench/rename_plan_vs_before.sh [BUILD_DIR] [RUNS] [SIZE...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
first="$(git -C "$here" log --diff-filter=A --format=%H -- src/engine/undo/plan_check.cpp | tail -1)"
BEFORE="${BEFORE:-$first^}" WHAT="batch rename with its plan checked" exec "$here/bench/rename_journal_vs_before.sh" "$@"
