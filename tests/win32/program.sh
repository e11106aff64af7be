#!/bin/sh
# program.sh PROGRAM.exe: the release program is one file of at most 1 MiB that needs no DLL
# but Windows's own.
set -eu
size=$(stat -c %s "$1")
echo "size: $size bytes"
[ "$size" -le 1048576 ] || { echo "larger than 1 MiB"; exit 1; }
dlls=$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p')
echo "imports:" $dlls
[ -n "$dlls" ] || { echo "no imports found"; exit 1; }
for dll in $dlls; do
    case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
    kernel32.dll | user32.dll | gdi32.dll | shell32.dll | comctl32.dll | uxtheme.dll | \
        ole32.dll | msvcrt.dll) ;;
    *) echo "imports $dll, which is not part of Windows"; exit 1 ;;
    esac
done
