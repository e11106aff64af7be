#!/usr/bin/env bash
# Runs PROGRAM where no display can be found: it must exit with status 1 and say, in one
# line on stderr, that it needs a graphical desktop.
set -uo pipefail
errors=$("$1" 2>&1 >/dev/null)
status=$?
[[ $status -eq 1 ]] || { echo "exit status $status, expected 1" >&2; exit 1; }
[[ $(printf '%s\n' "$errors" | wc -l) -eq 1 ]] || { echo "expected one line, got: $errors" >&2; exit 1; }
[[ $errors == "smekhoskop: needs a graphical desktop"* ]] || { echo "unexpected message: $errors" >&2; exit 1; }
