#!/usr/bin/env bash
# Start-up log, the window title, and a close by the window's close control.
source "$(dirname "$0")/lib.sh"

title="./knots (title test: ümlaut, spaces & symbols)"
start_program "$GRID_DIR" "$title"
wait_until_ready

[ "$(xdotool getwindowname "$wid")" = "$title" ] || fail "window title: $(xdotool getwindowname "$wid")"
echo "ok: window title is the first argument"

"$CLOSE_WINDOW" "$wid"
wait_exit
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after the close control"

head -n 1 "$work/log" | grep -qx '===== TrefoilKnot =====' || fail "first line is not the knot"
sed -n 16p "$work/log" | grep -qx 'GLFW window is created: 1500x500 (Framebuffer: 1500x500)' ||
    fail "line after the knot block"
sed -n 17p "$work/log" | grep -q '^OpenGL Version: [0-9]\.[0-9]' || fail "OpenGL version line"
sed -n 18p "$work/log" | grep -q '^GLSL Version: [0-9]\.[0-9]' || fail "GLSL version line"
sed -n 19p "$work/log" | grep -qE '^Loaded a texture: ID=[1-9][0-9]*$' || fail "texture line"
[ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "last line"
[ "$(wc -l <"$work/log")" -eq 20 ] || fail "unexpected log lines"
echo "ok: log lines in order, exit status 0"
