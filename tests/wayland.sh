#!/usr/bin/env bash
# Runs the program on Wayland, in a headless compositor (sway) of its own: its first window
# appears with the program's app id and caption and is drawn as defined; the nine questions
# are answered with the keyboard alone, up to the result, which shows the arrow the total
# earns; "Выход" there ends the program with status 0, with not a word on stderr.
# Usage: wayland.sh PROGRAM DESKTOP-ID SCREENSHOT (where to keep a PNG of the first window)
set -euo pipefail
program=$1 app_id=$2 screenshot=$3
caption="  Смехоскоп"

fail() {
    echo "wayland: $*" >&2
    # What was on the screen then, when sway is up.
    [[ -n ${ipc:-} ]] && windows 2>/dev/null | sed 's/^/on screen: /' >&2
    [[ -s ${scratch:-}/program.log ]] && sed 's/^/program: /' "$scratch/program.log" >&2
    [[ -s ${scratch:-}/sway.log ]] && tail -n 20 "$scratch/sway.log" | sed 's/^/sway: /' >&2
    exit 1
}

for tool in sway swaymsg grim wtype jq setpriv od timeout; do
    command -v "$tool" >/dev/null || fail "needs $tool, which scripts/install-deps installs"
done

scratch=$(mktemp -d)
sway_pid=
program_pid=
cleanup() {
    set +e
    for pid in $program_pid $sway_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM PIPE

# Sway refuses to run as root: then it and its clients run as nobody, from copies in a
# folder of nobody's own (the build tree may be out of nobody's reach).
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown 65534:65534 "$scratch"
fi
cp "$program" "$scratch/smekhoskop"
# A sanitizer build's leak suppressions, likewise.
if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]+) ]]; then
    cp "${BASH_REMATCH[1]}" "$scratch/lsan.supp"
    LSAN_OPTIONS=${LSAN_OPTIONS/"${BASH_REMATCH[1]}"/$scratch/lsan.supp}
fi
runtime=$scratch/runtime
"${as_user[@]}" mkdir -m 700 "$runtime" "$scratch/home"
"${as_user[@]}" test -x "$scratch/smekhoskop" || fail "cannot run $scratch/smekhoskop"
printf 'xwayland disable\n' >"$scratch/sway.config"

session=(-u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SWAYSOCK -u I3SOCK
    -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME
    HOME="$scratch/home" XDG_RUNTIME_DIR="$runtime")
run() { timeout 10 "${as_user[@]}" env "${session[@]}" "$@"; }

WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_user[@]}" env "${session[@]}" sway -c "$scratch/sway.config" >"$scratch/sway.log" 2>&1 &
sway_pid=$!
# Sway is ready once both its sockets are there and it has its screen.
display='' ipc=''
for _ in $(seq 100); do
    kill -0 "$sway_pid" 2>/dev/null || fail "sway ended at start"
    for socket in "$runtime"/*; do
        [[ -S $socket ]] || continue
        case $socket in
        */wayland-*) display=$(basename "$socket") ;;
        */sway-ipc.*) ipc=$socket ;;
        esac
    done
    if [[ -n $display && -n $ipc ]] &&
        run swaymsg -s "$ipc" -t get_outputs 2>/dev/null | jq -e 'any(.active)' >/dev/null; then
        break
    fi
    sleep 0.1
done
[[ -n $display && -n $ipc ]] || fail "sway opened no sockets"
session+=(WAYLAND_DISPLAY="$display" SWAYSOCK="$ipc")
run swaymsg -t get_outputs | jq -e 'any(.active)' >/dev/null || fail "sway has no screen"

"${as_user[@]}" env "${session[@]}" QT_QPA_PLATFORM=wayland "$scratch/smekhoskop" \
    >"$scratch/program.log" 2>&1 &
program_pid=$!

# The windows on screen, one line each: id, focused, app id, where the client area lies on
# the screen (x, y, width, height) and the caption.
windows() {
    run swaymsg -t get_tree | jq -r '.. | objects | select(has("app_id")) |
        [.id, .focused, .app_id, .rect.x + .window_rect.x, .rect.y + .window_rect.y,
         .window_rect.width, .window_rect.height, .name] | @tsv'
}

# Waits for the program's next window, alone on the screen and focused, other than the
# window with id Previous, and checks its app id, caption and size; sets Id, X and Y.
await_window() {
    local previous=$1 list focused app width height name
    for _ in $(seq 100); do
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended early"
        list=$(windows) || fail "swaymsg could not list the windows"
        if [[ $(wc -l <<<"$list") -eq 1 ]]; then
            IFS=$'\t' read -r Id focused app X Y width height name <<<"$list"
            if [[ $Id != "$previous" && $focused == true ]]; then
                [[ $app == "$app_id" ]] || fail "the window's app id is $app"
                [[ $name == "$caption" ]] || fail "the window's caption is '$name'"
                [[ ${width}x$height == 636x465 ]] || fail "the client area is ${width}x$height"
                return
            fi
        fi
        sleep 0.1
    done
    fail "no new window of the program came up; windows: $list"
}

# Screenshot File takes the whole screen as a PPM; Pixel File X Y gives the colour there.
screenshot() { run grim -t ppm - >"$1" || fail "grim failed"; }
pixel() {
    local width header
    [[ $(head -n 1 "$1") == P6 && $(sed -n 3p "$1") == 255 ]] || fail "grim wrote no PPM"
    width=$(sed -n 2p "$1" | cut -d ' ' -f 1)
    header=$(head -n 3 "$1" | wc -c)
    od -An -tu1 -j $((header + ($3 * width + $2) * 3)) -N 3 "$1" | xargs
}

# Checks the points of a table, "x y red green blue tolerance what" a line, of the window
# whose client area starts at Left, Top in the screenshot File; says what is wrong at the
# first point that is.
check_colours() {
    local file=$1 left=$2 top=$3 x y r g b tolerance what got wanted have
    while read -r x y r g b tolerance what; do
        [[ -z $x || $x == '#'* ]] && continue
        got=$(pixel "$file" $((left + x)) $((top + y)))
        wanted=("$r" "$g" "$b")
        read -r -a have <<<"$got"
        for channel in 0 1 2; do
            if ! ((${#have[@]} == 3 &&
                wanted[channel] - have[channel] <= tolerance &&
                have[channel] - wanted[channel] <= tolerance)); then
                echo "at $x,$y ($what) the colour is '$got', not $r $g $b"
                return 1
            fi
        done
    done
}

# Screenshots the window Id into File until it shows the table on standard input: a window
# the compositor lists may not have drawn its first frame yet, nor be where it goes (the
# compositor may place it after listing it), so its place is asked for again each time.
expect_colours() {
    local file=$1 table wrong id focused app
    table=$(cat)
    for _ in $(seq 50); do
        IFS=$'\t' read -r id focused app X Y _ < <(windows | awk -v id="$Id" '$1 == id')
        screenshot "$file"
        wrong=$(check_colours "$file" "$X" "$Y" <<<"$table") && return
        sleep 0.1
    done
    fail "$wrong"
}

# Types keys into the focused window. The seat has a keyboard only while wtype runs, and
# the window needs a moment to take it.
type_keys() {
    local keys=()
    for key in "$@"; do keys+=(-k "$key"); done
    run wtype -s 400 "${keys[@]}" || fail "wtype failed"
}

# The first window, before any key: the background, the panels and the bars exactly where
# they belong, and the clown.
await_window none
expect_colours "$scratch/first.ppm" <<'TABLE'
# x   y   red green blue  tolerance  what
  0   0   185 209 234  0  the window's top left corner
  635 464 185 209 234  0  its bottom right corner
  240 200 185 209 234  0  between the panels
  248 104 166 202 240  0  the answers' panel, top left
  247 103 185 209 234  0  just outside it
  616 384 166 202 240  0  the answers' panel, bottom right
  617 385 185 209 234  0  just outside it
  610 75  166 202 240  0  the question's panel
  20  244 166 202 240  0  the panel with the program's name
  252 404 153 180 209  0  the bar under the answers
  20  437 153 180 209  0  the bar with Exit and About
  52  12  63  127 217  24 the clown picture's blue
TABLE
run grim - >"$screenshot" || fail "grim failed"

# Each question with the answer worth the points given: from the first answer, which has the
# focus, down to it; Space chooses it; three Tabs go past About and Exit to Next; Enter.
total=0
for points in 3 2 1 0 3 2 1 0 1; do
    keys=()
    for ((down = points; down < 3; ++down)); do keys+=(Down); done
    type_keys "${keys[@]}" space Tab Tab Tab Return
    total=$((total + points))
    await_window "$Id"
done

# The result: the scale of faces, and the arrow over the face the total earns, none over
# the others.
arrows() {
    local left=(80 144 208 272) low=(0 6 11 21) high=(5 10 20 30)
    for face in 0 1 2 3; do
        if ((total >= low[face] && total <= high[face])); then
            echo "$((272 + left[face])) 264 37 166 58 24 the arrow over face $((face + 1))"
        else
            echo "$((272 + left[face])) 264 166 202 240 0 no arrow over face $((face + 1))"
        fi
    done
}
expect_colours "$scratch/result.ppm" <<TABLE
  324 300 255 243 159 24 the first face, where a question has its answers
$(arrows)
TABLE

# "Выход", after "О программе", ends the program.
type_keys Tab Return
for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end on Exit"
status=0
wait "$program_pid" || status=$?
program_pid=
((status == 0)) || fail "the program ended with status $status"
# Nor did it print anything on the way, the toolkit's warnings included.
[[ ! -s $scratch/program.log ]] || fail "the program printed messages"
echo "wayland: the program ran its course on sway; its first window: $screenshot"
