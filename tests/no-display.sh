#!/usr/bin/env bash
# Runs PROGRAM where no desktop can be reached: with none named at all, and with an X display,
# a Wayland display or a toolkit platform named that is not there. Each time it must exit at
# once with status 1 and say, in one line on stderr, that it needs a graphical desktop and
# what it tried.
# Usage: no-display.sh PROGRAM
set -uo pipefail
program=$1
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
failures=0

# environment | what the line must name
cases=(
    "|neither DISPLAY nor WAYLAND_DISPLAY is set"
    "DISPLAY=:97|the X display :97"
    "WAYLAND_DISPLAY=nowhere-0|the Wayland display nowhere-0"
    "QT_QPA_PLATFORM=wayland|the Wayland display wayland-0"
    "QT_QPA_PLATFORM=xcb DISPLAY=:97|the X display :97"
)
for case in "${cases[@]}"; do
    settings=${case%%|*} named=${case#*|}
    start=$(date +%s%N)
    # shellcheck disable=SC2086 # the settings are words on purpose
    errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
        $settings timeout 10 "$program" 2>&1 >/dev/null)
    status=$?
    elapsed_ms=$((($(date +%s%N) - start) / 1000000))
    problem=
    if [[ $status -ne 1 ]]; then
        problem="exit status $status, expected 1"
    elif [[ $(printf '%s\n' "$errors" | wc -l) -ne 1 ]]; then
        problem="expected one line"
    elif [[ $errors != "smekhoskop: needs a graphical desktop"*"$named"* ]]; then
        problem="the line does not name $named"
    elif ((elapsed_ms > 3000)); then
        problem="took ${elapsed_ms} ms"
    fi
    if [[ -n $problem ]]; then
        printf 'no_display [%s]: %s; stderr was:\n%s\n' "${settings:-nothing set}" "$problem" "$errors" >&2
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
