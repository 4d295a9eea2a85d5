#!/usr/bin/env bash
# The parameter panel with real X input: P shows and hides it, its sliders change the knots and
# the overlay, presses on it stay away from the scene, a text field keeps the keys, and the
# program's own keys and drags work as before with the panel's callbacks chained in front.
source "$(dirname "$0")/lib.sh"

leaves_row=340x20+1148+166

# The scene beside and below the panel (the panel itself shows focus and hover).
expect_outside_panel_same() { # A B WHAT
    expect_same "$1" "$2" 1020x476+0+24 "$3"
    expect_same "$1" "$2" 480x160+1020+340 "$3 (below the panel)"
}

expect_scene_same() { # A B WHAT
    expect_same "$1" "$2" "$below_rate" "$3"
    expect_same "$1" "$2" "$beside_rate" "$3 (top line)"
}

# The program runs in a folder of its own, so that a file it wrote would be seen.
mkdir "$work/run"
cp "$GRID_DIR/grid4096x512.png" "$work/run/"
start_program "$work/run"
wait_until_ready
focus "$wid"
shot start

# The panel first shows where it hides the least of the knots and the overlay: at the top,
# between the left and the middle knot, the textured knot left whole.
xdotool key --window "$wid" p
shot first-place
expect_changed start first-place "$first_panel" "P shows the panel at its first place"
expect_same start first-place 830x476+670+24 "the panel leaves the right knot alone"
expect_same start first-place 190x165+0+0 "the panel leaves the overlay's lines alone"
# Then at the top right, where these tests use it.
move_panel_to_top_right
shot shown
expect_changed start shown "$panel" "the panel's title bar moves it"
expect_same start shown "$left" "the panel leaves the left knot alone"
expect_same start shown "$middle" "the panel leaves the middle knot alone"
xdotool key --window "$wid" p
shot hidden
expect_scene_same start hidden "P again hides the panel"

xdotool key --window "$wid" p
shot shown-again
expect_same shown shown-again "$panel" "P shows the same panel again"

# Leaves of the middle and right knots: 3 to about 17.
drag 1 1336 175 1460 175
shot leaves
expect_changed shown-again leaves "$middle" "the leaves slider changes the middle knot"
expect_text_changed shown-again leaves 200x20+0+60 "the leaves slider changes the overlay's N: line"
expect_same shown-again leaves "$left" "the other knot's slider was not touched"

drag 1 1100 328 700 420
shot panel-drag
expect_outside_panel_same leaves panel-drag "a left drag that starts on the panel does not turn the scene"
drag 3 1100 328 1100 420
shot panel-right-drag
expect_outside_panel_same leaves panel-right-drag "a right drag that starts on the panel does not move it"

# N steps on from beyond its cycle to 2, then to 3: the knots and the overlay are back at the
# start, and both leaves sliders with them.
xdotool key --window "$wid" n
shot two-leaves
expect_changed leaves two-leaves "$leaves_row" "N moves the leaves sliders"
xdotool key --window "$wid" n
shot three-leaves
expect_same shown three-leaves "$middle" "N from beyond 10 goes to 2, then 3"
expect_same shown three-leaves "$overlay" "the overlay follows N"
expect_same shown three-leaves "$leaves_row" "both leaves sliders follow N"

# Ctrl+click turns the sectors slider into a text field, which keeps T and Esc.
ctrl_click 1400 198
xdotool key t n
shot editing
expect_same three-leaves editing "$left" "T and N go to the text field, not the scene"
expect_changed three-leaves editing 164x20+1320+189 "Ctrl+click opens the text field"
# Pressed and released at once: the panel still sees the press in a frame of its own.
xdotool key Escape
frames 3
kill -0 "$pid" 2>/dev/null || fail "Esc in the text field ended the program"
shot edit-cancelled
expect_outside_panel_same three-leaves edit-cancelled "Esc leaves the text field as it was"

# Esc with a drop-down open closes it and nothing else: the program runs on, no value changes.
click 1380 267
shot drop-down
expect_changed edit-cancelled drop-down 164x40+1320+280 "a click opens the tube mode's list"
xdotool key Escape
frames 3
kill -0 "$pid" 2>/dev/null || fail "Esc with a drop-down open ended the program"
shot drop-down-closed
expect_same edit-cancelled drop-down-closed 164x40+1320+280 "Esc closes the list"
expect_outside_panel_same three-leaves drop-down-closed "Esc with a list open changes nothing"

xdotool key --window "$wid" p
shot hidden-at-last
expect_scene_same start hidden-at-last "P hides the panel and the scene is as it started"

# The panel's callbacks sit in front of the program's now: keys and drags behave as before.
xdotool key --window "$wid" t
shot no-torus
expect_changed start no-torus "$left" "T hides the torus"
xdotool key --window "$wid" t
drag 1 1100 328 1200 420
shot turned
expect_changed start turned "$left" "a left drag on the hidden panel's place turns the scene"

# Real key input, as for the text field: after a real Esc the window library drops a synthetic
# one, whose time stamp is older.
xdotool key Escape
wait_exit
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after Esc"
[ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "last line after Esc"
[ "$(ls "$work/run")" = "grid4096x512.png" ] || fail "the program wrote files: $(ls "$work/run")"
echo "ok: Esc ends the run cleanly and no file was written"
