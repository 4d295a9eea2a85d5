#!/usr/bin/env bash
# Real X input: each key and a left drag change the picture as they should; Esc ends the run.
source "$(dirname "$0")/lib.sh"

# Regions of the 1500 x 500 window (WIDTHxHEIGHT+X+Y, y down), clear of the overlay text.
left=400x300+50+100
middle=400x300+550+100
right=400x300+1050+100
scene=1400x300+50+100

start_program "$GRID_DIR"
wait_until_ready
shot start

xdotool key --window "$wid" t
shot no-torus
expect_changed start no-torus "$left" "T hides the torus over the left knot"
expect_changed start no-torus "$middle" "T hides the torus over the middle knot"
expect_same start no-torus "$right" "T leaves the right knot alone"
xdotool key --window "$wid" t
shot torus-again
expect_same start torus-again "$scene" "T again shows the torus as before"

xdotool key --window "$wid" n
shot four-leaves
expect_changed start four-leaves "$middle" "N changes the smooth knot"
expect_changed start four-leaves "$left" "N changes the flat knot"
expect_changed start four-leaves 200x20+0+60 "N changes the leaves line of the overlay"

xdotool key --window "$wid" d
shot lines
expect_changed four-leaves lines "$scene" "D draws lines"
keys d d
shot filled
expect_same four-leaves filled "$scene" "D three times is filled again"

xdotool key --window "$wid" space
shot inside-out
expect_changed filled inside-out "$middle" "Space turns the knots inside out"
xdotool key --window "$wid" space
shot outside-in
expect_same filled outside-in "$scene" "Space twice restores the knots"

focus "$wid"
xdotool mousemove --window "$wid" 750 250 mousedown 1
for x in 760 780 800 830; do
    xdotool mousemove --window "$wid" "$x" 260
    frames 1
done
xdotool mouseup 1
shot turned
expect_changed filled turned "$scene" "a left drag turns the scene"

"$PRESS_KEY" "$wid" Escape
wait_exit
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after Esc"
[ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "last line after Esc"
echo "ok: Esc ends the run cleanly"
