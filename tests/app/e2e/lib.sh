# Shared steps of the end-to-end tests: the real program in a real X server, driven from outside.
# Needs PROGRAM (the executable), CLOSE_WINDOW, PRESS_KEY and FRAME_GRAB (tools/xevents) and a
# DISPLAY. What follows an input waits for the frames drawn after it, never for a fixed time.
set -Eeuo pipefail
# A step that fails without a word of its own still says which one it was.
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/}:$LINENO: \"$BASH_COMMAND\" exited with $?" >&2' ERR

work="$(mktemp -d)"
pid=""
wid=""

cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
    fi
    if [ -z "${KEEP_E2E:-}" ]; then
        rm -rf "$work"
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -f "$work/log" ]; then
        echo "--- program log ---" >&2
        cat "$work/log" >&2
    fi
    exit 1
}

# start_program DIR [ARGV0]: starts the program in DIR; ARGV0 (default: its path) is what the
# process receives as its first argument.
start_program() {
    local dir="$1"
    local argv0="${2:-$PROGRAM}"
    : >"$work/log" # a ready line left from an earlier run must not count
    (cd "$dir" && exec -a "$argv0" "$PROGRAM") >"$work/log" 2>"$work/stderr" &
    pid=$!
}

# wait_for_log REGEX [SECONDS]: a generous 90 s by default, for a loaded machine (the sanitizer
# build on 2 cores beside other stages); a line that never comes fails only after it.
wait_for_log() {
    local deadline=$((SECONDS + ${2:-90}))
    while ! grep -q -E "$1" "$work/log" 2>/dev/null; do
        if ! kill -0 "$pid" 2>/dev/null; then
            fail "the program ended before logging /$1/"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "no log line /$1/ in time"
        fi
        sleep 0.05
    done
}

# Finds the program's window (GLFW names its pid on it) and sets wid.
wait_for_window() {
    local deadline=$((SECONDS + ${1:-60}))
    until wid="$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)" && [ -n "$wid" ]; do
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its window was found"
        [ "$SECONDS" -lt "$deadline" ] || fail "no window found for pid $pid"
        sleep 0.1
    done
}

# focus WINDOW: gives WINDOW the keyboard focus, waiting up to 20 s: a window just shown (under
# Wine above all) can refuse it for a moment.
focus() {
    local deadline=$((SECONDS + 20))
    until xdotool windowfocus --sync "$1" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || fail "window $1 does not take the focus"
        sleep 0.1
    done
}

# frames N: waits until the window has drawn N more frames (tools/xevents/frame_grab), failing
# after 90 s without one.
frames() {
    "$FRAME_GRAB" "$wid" "$1" && return 0
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        fail "window $wid drew no $1 frames; the program runs: $(ps -o stat=,time= -p "$pid")"
    fi
    fail "window $wid drew no $1 frames: the program has ended"
}

# keys KEY...: each key pressed and released on the window in turn, each once the program has
# read the one before (two frames later): the window library takes a release followed at once
# by a press of the same key for the keyboard's own repeat, and would drop a press.
keys() {
    local key
    for key in "$@"; do
        xdotool key --window "$wid" "$key"
        frames 2
    done
}

# Waits until the program has installed its callbacks (the texture line follows them), finds
# its window and lets it draw a few frames.
wait_until_ready() {
    wait_for_log '^(Loaded a texture: ID=[0-9]+|\[ERROR\] Failed to load a texture)$'
    wait_for_window
    frames 3
}

# wait_until_drawn [SECONDS]: for a program whose log cannot be seen, waits until its window
# shows the smooth knot in the middle; leaves that screenshot in $work/drawn.png.
wait_until_drawn() {
    wait_for_window
    local deadline=$((SECONDS + ${1:-20})) colours=0
    while :; do
        # The next frame's picture.
        if "$FRAME_GRAB" "$wid" 1 "$work/drawn.png" 2>/dev/null; then
            colours="$(convert "$work/drawn.png" -crop 400x300+550+100 +repage -format %k info:)"
            [ "$colours" -gt 100 ] && return 0
        fi
        kill -0 "$pid" 2>/dev/null || fail "the program ended before it drew"
        [ "$SECONDS" -lt "$deadline" ] || fail "the window shows no knot ($colours colours)"
    done
}

# In the sanitizer build ASan holds freed memory back (up to 256 MiB by default), so peak RSS
# grows with the time a run lasts. A small hold keeps it a measure of the program's own memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"

# Peak resident set size of the running program so far, in KiB.
peak_rss_kib() {
    awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"
}

# expect_rss_near NORMAL_KIB WHAT: sets rss to the running program's peak so far and fails
# unless it is within 40 MiB of a normal run's; with NORMAL_KIB empty (the normal run itself)
# only sets rss. (Not in a command substitution, as wait_exit.)
rss=""
expect_rss_near() {
    rss="$(peak_rss_kib)"
    [ -z "$1" ] || [ "$rss" -le $(($1 + 40 * 1024)) ] ||
        fail "$2: peak RSS $rss KiB, a normal run's $1 KiB"
}

# wait_exit [SECONDS]: waits for the program to end and sets exit_status. (Not to be called in
# a command substitution: a subshell cannot wait for the program.)
exit_status=""
wait_exit() {
    local deadline=$((SECONDS + ${1:-60}))
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "the program did not end in time"
        fi
        sleep 0.05
    done
    exit_status=0
    wait "$pid" || exit_status=$?
    pid=""
    window_shots=() # the window is gone: its shots are final
}

# shot NAME: screenshot of the program's window into $work/NAME.png, of a frame drawn after
# whatever input came before: the panel takes one key or button change a frame, so a few
# frames pass first. Only such shots may be taken again by a comparison: a picture the program
# wrote is never replaced.
declare -A window_shots=()
shot() {
    "$FRAME_GRAB" "$wid" 6 "$work/$1.png" || fail "no screenshot of window $wid"
    window_shots[$1]=1
}

# differing A B [GEOMETRY]: number of pixels that differ in colour, plus the number that differ
# in opacity, between two pictures, optionally inside a crop rectangle such as 500x400+500+50
# (tools/xevents/png_diff, beside the frame grabber; a window shot counts as opaque). Prints
# nothing when they cannot be compared, which no test takes for a number.
differing() {
    "${PNG_DIFF:-$(dirname "$FRAME_GRAB")/png_diff}" "$work/$1.png" "$work/$2.png" ${3:+"$3"} ||
        true
}

# differing_until A B GEOMETRY TEST: the number of pixels that differ between pictures A and B
# inside GEOMETRY, once `TEST N` holds for that number N; while it does not, B is taken again,
# for up to 10 s, because on a loaded machine the frame that shows what an input did can come
# late. B is taken again only when it is a window shot: against a picture the program wrote,
# the one answer counts. Fails (status 1, still printing the last number) when it never holds.
differing_until() {
    local deadline=$((SECONDS + 10)) n
    while :; do
        n="$(differing "$1" "$2" "$3")"
        n="${n%%.*}"
        if "$4" "$n"; then
            echo "$n"
            return 0
        fi
        if [ "$SECONDS" -ge "$deadline" ] || [ -z "${window_shots[$2]:-}" ]; then
            echo "$n"
            return 1
        fi
        shot "$2"
    done
}
more_than_200() { [ "$1" -gt 200 ]; }
none() { [ "$1" -eq 0 ]; }

# expect_changed A B GEOMETRY WHAT / expect_same A B GEOMETRY WHAT: B is the later shot.
expect_changed() {
    local n
    n="$(differing_until "$1" "$2" "$3" more_than_200)" ||
        fail "$4: only $n pixels changed in $3"
    echo "ok: $4 ($n pixels changed)"
}
expect_same() {
    local n
    n="$(differing_until "$1" "$2" "$3" none)" || fail "$4: $n pixels changed in $3"
    echo "ok: $4"
}

# The parameter panel's tests. Regions of the 1500 x 500 window (WIDTHxHEIGHT+X+Y, y down). The
# panel opens where it covers the least of the knots and the overlay, at the top between the
# left and the middle knot (first_panel), and
# show_panel_first moves it by its title bar to the top right, 470 x 310 at (1022, 28), where
# the tests use it: its tabs lie on y 64, its first row on y 89 (106 under a header row), its
# rows 23 apart, its value columns start at x 1148 (left knot) and 1320 (middle and right
# knots), each 164 wide.
first_panel=470x310+192+28
panel=470x310+1022+28
left=400x300+50+100
middle=400x300+550+100
overlay=230x165+0+0
# Everything but the frame rate, which changes once a second: two rectangles.
below_rate=1500x476+0+24
beside_rate=1360x24+0+0
# The bottom line: the help line at its left, a notice of what was written at its right.
notice=500x20+1000+480
above_notice=1500x456+0+24
beside_notice=1000x20+0+480

# expect_picture FILE SHOT WHAT: the PNG FILE holds the pixels of window shot SHOT, opaque.
expect_picture() {
    [ -f "$1" ] || fail "$3: no $1"
    cp "$1" "$work/picture.png"
    [ "$(identify -format %wx%h "$work/picture.png")" = 1500x500 ] || fail "$3: not 1500x500"
    local opaque
    opaque="$(identify -format %[opaque] "$work/picture.png")"
    [ "${opaque,,}" = true ] || fail "$3: not opaque"
    # The window's shot is the one taken again while the window catches up. The bottom line's
    # right part holds the notice of what was written, which no picture has.
    expect_same picture "$2" "$above_notice" "$3"
    expect_same picture "$2" "$beside_notice" "$3 (help line)"
    expect_same picture "$2" "$beside_rate" "$3 (top line)"
}

# A line of text changes by a few dozen pixels where a digit changes.
more_than_20() { [ "$1" -gt 20 ]; }
expect_text_changed() { # A B GEOMETRY WHAT
    local n
    n="$(differing_until "$1" "$2" "$3" more_than_20)" || fail "$4: only $n pixels changed in $3"
    echo "ok: $4 ($n pixels changed)"
}

# Parks the pointer on the scene's empty bottom edge, where it changes nothing and no widget
# shows a hover.
park_pointer() {
    xdotool mousemove --window "$wid" 700 480
}

# drag BUTTON X0 Y0 X1 Y1: a drag in steps, each seen by a frame, the pointer seen where it is
# before the press.
drag() {
    local button="$1" x0="$2" y0="$3" x1="$4" y1="$5"
    xdotool mousemove --window "$wid" "$x0" "$y0"
    frames 2
    xdotool mousedown "$button"
    frames 2
    local steps=6 i
    for i in $(seq 1 "$steps"); do
        xdotool mousemove --window "$wid" $((x0 + (x1 - x0) * i / steps)) \
            $((y0 + (y1 - y0) * i / steps))
        frames 1
    done
    xdotool mouseup "$button"
    park_pointer
}

# click X Y: a click with the pointer seen where it is first (the panel knows what is under
# it a frame later), then parked once the press and the release have had their frames.
click() {
    xdotool mousemove --window "$wid" "$1" "$2"
    frames 2
    xdotool click 1
    frames 3
    park_pointer
}

# ctrl_click X Y: Ctrl+click, which turns a slider or drag field into a text field.
ctrl_click() {
    xdotool mousemove --window "$wid" "$1" "$2"
    frames 2
    # The panel takes one key or button change a frame, in order: Ctrl is down for the click.
    xdotool keydown ctrl click 1 keyup ctrl
    frames 4
}

# show_panel_first: P for the first time, then the panel dragged by its title bar from its first
# place to the top right.
show_panel_first() {
    shot before-panel
    xdotool key --window "$wid" p
    shot first-place
    differing_until before-panel first-place "$first_panel" more_than_200 >/dev/null ||
        fail "P shows no panel at its first place"
    move_panel_to_top_right
    shot moved-panel
    differing_until before-panel moved-panel "$panel" more_than_200 >/dev/null ||
        fail "the panel's title bar did not move it to the top right"
}

move_panel_to_top_right() {
    drag 1 427 37 1257 37
}

# start_in_own_folder: starts the program in $work/run, a folder of its own holding only the grid
# image, so that a file it writes is seen; waits until it is ready, focuses its window for real
# input and parks the pointer.
start_in_own_folder() {
    mkdir "$work/run"
    cp "$GRID_DIR/grid4096x512.png" "$work/run/"
    start_program "$work/run"
    wait_until_ready
    focus "$wid"
    park_pointer
}
