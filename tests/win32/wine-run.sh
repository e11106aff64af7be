#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARGUMENT...]: runs a Windows program under Wine, headless, in a
# quiet Wine prefix of its own that is made on first use: Wine's null display driver, the
# fonts the windows name mapped to the Liberation fonts, no menu entries in the home folder,
# and a crash that fails the run at once instead of waiting in Wine's debugger.
# One wineserver serves every run; a lock keeps parallel runs from setting the prefix up twice.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d"
unset DISPLAY WAYLAND_DISPLAY

{
    flock 9
    if [ ! -e "$prefix/.smekhoskop-ready" ]; then
        wineboot -i </dev/null >/dev/null 2>&1 9>&-
        wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 9>&-
        substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
        for pair in "MS Sans Serif=Liberation Sans" "Arial=Liberation Sans" \
                    "Times New Roman=Liberation Serif"; do
            wine reg add "$substitutes" /v "${pair%%=*}" /d "${pair#*=}" /f >/dev/null 2>&1 9>&-
        done
        wineserver -w 9>&-
        touch "$prefix/.smekhoskop-ready"
    fi
    # The server and Wine's own background programs outlive this run: started here with
    # nothing of the caller's streams, ctest does not wait for them.
    if ! wineserver -k0 2>/dev/null 9>&-; then
        wineserver -p30 </dev/null >/dev/null 2>&1 9>&-
        wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
    fi
} 9>"$prefix.lock"

exec wine "$@"
