#!/bin/sh
# npm-ci.sh FOLDER: installs the browser suite's packages, or the benchmark's, into
# FOLDER/node_modules from the lock file beside them, unless the same lock file was installed
# there before. None of them needs a script run at install: vnu-jar's would fetch a Java runtime
# where the system's is missing, and the suite runs it with the system's.
set -eu
cd "$1"
if cmp -s package-lock.json node_modules/.installed-lock.json; then
    exit 0
fi
npm ci --no-audit --no-fund --ignore-scripts
cp package-lock.json node_modules/.installed-lock.json
