#!/usr/bin/env bash
# Under a file-size limit (`ulimit -f`) smaller than a picture, F12 reports "File too large" in the
# log, leaves no file, and the program runs on: it draws, takes F12 again and ends cleanly on Esc.
source "$(dirname "$0")/lib.sh"

mkdir "$work/run"
cp "$GRID_DIR/grid4096x512.png" "$work/run/"
: >"$work/log"
# 16 KiB: room for the log, not for a 1500 x 500 picture. Only the program is limited.
(ulimit -f 16 && cd "$work/run" && exec "$PROGRAM") >"$work/log" 2>"$work/stderr" &
pid=$!
wait_until_ready
focus "$wid"
park_pointer

refused='^\[ERROR\] Failed to save a screenshot: knots-001\.png: Failed to write the PNG file\. File too large$'
xdotool key --window "$wid" F12
wait_for_log "$refused"
echo "ok: F12 past the limit says File too large"
[ "$(ls "$work/run")" = grid4096x512.png ] || fail "files left: $(ls "$work/run")"
echo "ok: no picture is left behind"

shot before
xdotool key --window "$wid" t
shot no-torus
expect_changed before no-torus "$left" "the program runs on: T hides the torus"
xdotool key --window "$wid" F12
deadline=$((SECONDS + 20))
until [ "$(grep -c -E "$refused" "$work/log")" -ge 2 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended after the second F12"
    [ "$SECONDS" -lt "$deadline" ] || fail "no second refusal in time"
    sleep 0.05
done
echo "ok: F12 again is refused the same way"

"$PRESS_KEY" "$wid" Escape
wait_exit
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after Esc"
[ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "last line after Esc"
echo "ok: Esc ends the run cleanly"
