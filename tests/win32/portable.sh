#!/bin/sh
# portable.sh ZIP PROGRAM.exe: the portable zip holds the program alone, byte for byte the one
# that was built, at its top level.
set -eu
listing=$(cmake -E tar tf "$1")
echo "zip holds: $listing"
[ "$listing" = smekhoskop.exe ] || { echo "the zip must hold smekhoskop.exe alone"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && cmake -E tar xf "$1")
cmp "$scratch/smekhoskop.exe" "$2" || { echo "the zipped program is not the built one"; exit 1; }
