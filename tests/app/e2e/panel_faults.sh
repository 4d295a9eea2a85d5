#!/usr/bin/env bash
# The parameter panel tried as a new user would, with real X input: a click made while the panel
# is hidden stays the scene's, typed values that would make the meshes or the scene infinite are
# refused, the panel stays inside the window through resizes, and the reset buttons go back to
# the start.
source "$(dirname "$0")/lib.sh"

# More of the window (see lib.sh), and where the panel's tabs and tab buttons are.
below_panel=1500x160+0+340
beside_panel=1020x476+0+24
scene_tab="1147 64"
knots_tab="1050 64"
reset_view="1350 64"
reset_tab="1428 64"

# type_into X Y TEXT: Ctrl+click turns a slider or drag field into a text field; TEXT and Enter.
type_into() {
    ctrl_click "$1" "$2"
    xdotool type --delay 60 "$3"
    # Pressed and released at once: the panel still sees the press in a frame of its own. It
    # takes one key change a frame: a frame for each press and release typed, and a few more.
    xdotool key Return
    frames $((2 * ${#3} + 4))
    park_pointer
}

start_in_own_folder
shot start

# P, the Scene tab, P to hide, a click where the "torus shown" box was, P: the click was the
# scene's, and the box and the torus are as they were.
xdotool key --window "$wid" p
click $scene_tab
shot scene-tab
xdotool key --window "$wid" p
shot hidden
expect_same start hidden "$left" "P hides the panel"
xdotool mousemove --window "$wid" 1158 112
frames 2
xdotool click 1
frames 3
xdotool key --window "$wid" p
shot shown-after-click
expect_same start shown-after-click "$left" "a click on the hidden panel's box does not hide the torus"
park_pointer
shot parked
expect_same scene-tab parked "$panel" "the box is still ticked"

# A typed 1e39, infinity as a float, is refused: in a radius the knot and the overlay stay...
click $knots_tab
shot knots-tab
type_into 1400 106 1e39
shot typed-radius
expect_same knots-tab typed-radius "$middle" "a radius of 1e39 leaves the middle knot as it was"
expect_same knots-tab typed-radius "$overlay" "a radius of 1e39 leaves the overlay as it was"
# ...and so is 1e30, finite, whose knot would have infinite normals.
type_into 1400 106 1e30
shot typed-huge-radius
expect_same knots-tab typed-huge-radius "$middle" "a radius of 1e30 leaves the middle knot as it was"
# A value that fits is taken whole at Enter.
type_into 1400 106 0.8
shot typed-fitting
expect_changed knots-tab typed-fitting "$middle" "a radius of 0.8 changes the middle knot"
expect_text_changed knots-tab typed-fitting 230x20+0+0 "the overlay shows the radius of 0.8"
# In a turn the scene stays in sight, and a drag still turns it.
click $scene_tab
shot scene-again
type_into 1300 135 1e39
shot typed-turn
expect_same scene-again typed-turn "$beside_panel" "a turn of 1e39 leaves the scene as it was"
drag 1 700 250 780 260
shot dragged
expect_changed typed-turn dragged "$middle" "a drag turns the scene after the refused turn"

# Reset view brings the drag back; the panel shows the start values again.
click $reset_view
shot view-reset
expect_same scene-again view-reset "$beside_panel" "Reset view undoes the turn"
expect_same scene-again view-reset "$panel" "the Scene tab shows the starting turn"

# Reset tab on the Knots tab: a leaves slider dragged, then reset.
click $knots_tab
drag 1 1336 175 1460 175
shot more-leaves
expect_changed knots-tab more-leaves "$middle" "the leaves slider changes the middle knot"
click $reset_tab
shot knots-reset
expect_same start knots-reset "$beside_panel" "Reset tab gives the knots back as they started"
expect_same knots-tab knots-reset "$panel" "the Knots tab shows the starting values"

# Resized to 800 x 400, to 1 x 1 and back: the panel keeps inside the window all along and comes
# back whole where it was; P hides and shows it as ever. The title bar is opaque, so it looks
# the same wherever the panel lies.
xdotool windowsize "$wid" 800 400
wait_for_log '^Framebuffer resized: 800x400 '
shot small
[ "$(identify -format %w "$work/small.png")" -eq 800 ] || fail "the window did not become 800 wide"
convert "$work/knots-tab.png" -crop 470x19+1022+28 +repage "$work/title.png"
convert "$work/small.png" -crop 470x19+330+28 +repage "$work/small-title.png"
expect_same title small-title 470x19+0+0 "at 800 x 400 the panel's title bar lies inside the window"
xdotool windowsize "$wid" 1 1
wait_for_log '^Framebuffer resized: 1x1 '
frames 3
xdotool windowsize "$wid" 1500 500
wait_for_log '^Framebuffer resized: 1500x500 '
shot big-again
expect_same knots-tab big-again "$panel" "back at 1500 x 500 the panel is where and as it was"
xdotool key --window "$wid" p
shot hidden-again
expect_same start hidden-again "$below_panel" "P hides it"
xdotool key --window "$wid" p
shot shown-again
expect_same knots-tab shown-again "$panel" "P shows it"

"$PRESS_KEY" "$wid" Escape
wait_exit
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after Esc"
[ "$(ls "$work/run")" = "grid4096x512.png" ] || fail "the program wrote files: $(ls "$work/run")"
echo "ok: Esc ends the run cleanly and no file was written"
