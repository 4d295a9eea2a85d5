#!/usr/bin/env bash
# Things that are not image files in the grid image's place: the program must not block on them
# or read them without end. Each is reported as a missing texture, the program runs on and ends
# normally, and it uses no more memory than a normal run.
source "$(dirname "$0")/lib.sh"

start_program "$GRID_DIR"
wait_until_ready
sleep 0.5 # as long as the runs below
normal="$(peak_rss_kib)"
"$PRESS_KEY" "$wid" Escape
wait_exit
[ "$exit_status" -eq 0 ] || fail "exit status of the normal run: $exit_status"
echo "normal run: peak RSS $normal KiB"

run_with() {
    local what="$1"
    local dir="$work/$what"
    "setup_$what" "$dir/grid4096x512.png"
    start_program "$dir"
    wait_until_ready
    grep -qx '\[ERROR\] Failed to load a texture' "$work/log" || fail "$what: no texture error line"
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "$what: the program stopped"
    local peak
    peak="$(peak_rss_kib)"
    "$PRESS_KEY" "$wid" Escape
    wait_exit
    [ "$exit_status" -eq 0 ] || fail "$what: exit status $exit_status"
    [ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "$what: last line"
    [ "$peak" -le $((normal + 40 * 1024)) ] ||
        fail "$what: peak RSS $peak KiB against $normal KiB in a normal run"
    echo "ok: $what as the grid image (peak RSS $peak KiB)"
}

setup_fifo() {
    mkdir -p "$(dirname "$1")"
    mkfifo "$1"
}
setup_zero_device() {
    mkdir -p "$(dirname "$1")"
    ln -s /dev/zero "$1"
}
setup_folder() {
    mkdir -p "$1"
}

for what in fifo zero_device folder; do
    run_with "$what"
done
