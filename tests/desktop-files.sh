#!/usr/bin/env bash
# The menu entry and the AppStream record pass the desktop's own validators.
# Usage: desktop-files.sh DESKTOP-FILE METAINFO-FILE
set -euo pipefail
desktop-file-validate "$1"
appstreamcli validate --no-net "$2"
