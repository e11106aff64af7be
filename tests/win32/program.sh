#!/bin/sh
# program.sh PROGRAM.exe: the release program is one file of at most 1.2 MiB that needs no DLL
# but Windows's own, loads at start only those its first window needs, and needs nothing that
# Windows 7 SP1 lacks.
set -eu
size=$(stat -c %s "$1")
echo "size: $size bytes"
[ "$size" -le 1258291 ] || { echo "larger than 1.2 MiB"; exit 1; }
dlls=$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p')
echo "imports:" $dlls
[ -n "$dlls" ] || { echo "no imports found"; exit 1; }
for dll in $dlls; do
    case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | uxtheme.dll | msvcrt.dll) ;;
    # Only the link and screen readers need these: loaded when first needed, they do not
    # slow the start.
    shell32.dll | ole32.dll | oleaut32.dll | oleacc.dll)
        echo "imports $dll, which it should load when first needed"; exit 1 ;;
    *) echo "imports $dll, which is not part of Windows"; exit 1 ;;
    esac
done
# Functions of Windows 8 and later, the per-monitor dpi ones among them: the program looks
# them up when it starts, where they exist.
functions=$(x86_64-w64-mingw32-objdump -p "$1" | awk '/^\t[0-9a-f]+\t +[0-9]+ +/ { print $3 }')
for function in $functions; do
    case $function in
    GetDpiForWindow | GetDpiForSystem | GetDpiForMonitor | AdjustWindowRectExForDpi | \
        SetThreadDpiAwarenessContext | SetProcessDpiAwarenessContext | SetProcessDpiAwareness | \
        EnableNonClientDpiScaling | SystemParametersInfoForDpi | GetSystemMetricsForDpi | \
        GetSystemTimePreciseAsFileTime | GetCurrentThreadStackLimits | SetThreadDescription | \
        WaitOnAddress | WakeByAddressSingle | WakeByAddressAll | CreateFile2)
        echo "imports $function, which Windows 7 lacks"; exit 1 ;;
    esac
done
echo "functions imported: $(echo "$functions" | wc -l), none newer than Windows 7"
# The oldest Windows the file itself asks for.
x86_64-w64-mingw32-objdump -p "$1" | awk '
    /^MajorSubsystemVersion/ { major = $2 } /^MinorSubsystemVersion/ { minor = $2 }
    END { print "subsystem version: " major "." minor
          exit !(major < 6 || (major == 6 && minor <= 1)) }'
