#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root, checks what it holds and that
# the program it installs starts on a real X display with its first window, named and
# classed as the desktop file says.
# Usage: package.sh BUILD-DIR DESKTOP-ID
set -euo pipefail
build=$1 id=$2
scratch=$(mktemp -d)
xvfb_pid=
program_pid=
trap '[[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null; [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$scratch"' EXIT

fail() { echo "package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/smekhoskop_*_*.deb)
[[ $(basename "$deb") == smekhoskop_1.0.0.0_amd64.deb ]] || fail "unexpected file name $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libjpeg62-turbo fonts-liberation librsvg2-2 fonts-dejavu-core; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
for file in usr/bin/smekhoskop \
    "usr/share/applications/$id.desktop" \
    "usr/share/metainfo/$id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$id.svg" \
    usr/share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/"$id.png"; do
    [[ -f $root/$file ]] || fail "missing $file"
done
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "desktop file names another icon"

# A display of our own, and the installed program on it.
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# Starts the installed program at the scale given and waits for its first window, in $window.
start() {
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY QT_SCALE_FACTOR=$1 "$root/usr/bin/smekhoskop" &
    program_pid=$!
    window=
    for _ in $(seq 100); do
        window=$(xwininfo -root -tree 2>/dev/null | awk '/"  Смехоскоп"/ { print $1; exit }')
        [[ -n $window ]] && break
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended before showing a window"
        sleep 0.1
    done
    [[ -n $window ]] || fail "no window titled '  Смехоскоп' appeared"
}

# The window carries an icon of the size given. The toolkit sets the icon just after the window
# appears: a busy machine can see between.
has_icon() {
    for _ in $(seq 50); do
        xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q "Icon ($1 x $1)" && return
        sleep 0.1
    done
    fail "the window carries no $1 px icon"
}

start 1
xwininfo -id "$window" | grep -q 'Map State: IsViewable' || fail "the first window is not shown"
class=$(xprop -id "$window" WM_CLASS)
[[ $class == *"\"smekhoskop\", \"$id\""* ]] || fail "WM_CLASS is $class"
has_icon 48
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true

# At twice the density the icon's vector drawing gives it images of twice the pixels, drawn by
# the librsvg that the package depends on.
start 2
has_icon 96
echo "package: $(basename "$deb") installs and starts"
