#!/usr/bin/env bash
# wine-run.sh [--dpi N] [--windows VERSION] PREFIX PROGRAM [ARGUMENT...]: runs a Windows program
# under Wine, headless, in a quiet Wine prefix of its own that is made on first use: Wine's null
# display driver, the fonts the windows name mapped to the Liberation fonts, no menu entries in
# the home folder, and a crash that fails the run at once instead of waiting in Wine's debugger.
# --dpi gives the prefix's screen that dpi (96 otherwise), --windows the Windows version Wine
# reports (winecfg's names: win7, win10...); each setting wants a prefix of its own.
# --screen WIDTHxHEIGHT shows the windows on a private X server of that size instead of Wine's
# null driver, whose screen is always 1024x768 and keeps no pixels beyond it: a screen of 192
# dpi is a large one. The X server ends with the wineserver.
# One wineserver serves every run; a lock keeps parallel runs from setting the prefix up twice.
set -euo pipefail
dpi= windows= screen=
while [ $# -gt 0 ]; do
    case $1 in
    --dpi) dpi=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --windows) windows=$2; shift 2 ;;
    *) break ;;
    esac
done
prefix=$1
shift
stand_ins=$(dirname "${BASH_SOURCE[0]}")/../../src/platform/StandInFonts.inc
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d"
unset DISPLAY WAYLAND_DISPLAY

{
    flock 9
    if [ ! -e "$prefix/.smekhoskop-ready" ]; then
        wineboot -i </dev/null >/dev/null 2>&1 9>&-
        if [ -z "$screen" ]; then
            wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 9>&-
        else
            # There is no window manager: Wine places its windows itself, else each window it
            # hides waits a second for one.
            wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 9>&-
        fi
        # Each font the windows name, and its stand-in, from the table every build reads.
        substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
        mapfile -t pairs < <(sed -n 's/^{"\([^"]*\)", "\([^"]*\)".*/\1=\2/p' "$stand_ins")
        [ ${#pairs[@]} -gt 0 ] || { echo "no stand-in fonts in $stand_ins" >&2; exit 1; }
        for pair in "${pairs[@]}"; do
            wine reg add "$substitutes" /v "${pair%%=*}" /d "${pair#*=}" /f >/dev/null 2>&1 9>&-
        done
        # Wine 8 takes the dpi from here before the machine-wide Fonts key.
        if [ -n "$dpi" ]; then
            wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
                >/dev/null 2>&1 9>&-
        fi
        if [ -n "$windows" ]; then
            wine winecfg -v "$windows" </dev/null >/dev/null 2>&1 9>&-
        fi
        wineserver -w 9>&-
        touch "$prefix/.smekhoskop-ready"
    fi
    # The server and Wine's own background programs outlive this run: started here with
    # nothing of the caller's streams, ctest does not wait for them.
    if ! wineserver -k0 2>/dev/null 9>&-; then
        if [ -n "$screen" ]; then
            : >"$prefix.display"
            Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$prefix.display" \
                </dev/null >/dev/null 2>&1 9>&- &
            xvfb=$!
            for _ in $(seq 100); do [ -s "$prefix.display" ] && break; sleep 0.05; done
            export DISPLAY=:$(cat "$prefix.display")
        fi
        wineserver -p30 </dev/null >/dev/null 2>&1 9>&-
        wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
        if [ -n "$screen" ]; then
            setsid sh -c 'wineserver -w; kill "$1"' - "$xvfb" </dev/null >/dev/null 2>&1 9>&- &
        fi
    elif [ -n "$screen" ]; then
        export DISPLAY=:$(cat "$prefix.display")
    fi
} 9>"$prefix.lock"

exec wine "$@"
