#!/usr/bin/env bash
# Files dropped on the window with the X drag-and-drop protocol, as a file manager drops them: a
# PNG textures the right knot and nothing else, a broken one leaves the texture and says why, and
# the Scene tab's Reset tab gives back the grid; a lesson sets the program up as it says, a
# broken one changes nothing.
source "$(dirname "$0")/lib.sh"

right=480x420+1010+56
scene_tab="1147 64"
reset_tab="1388 64"

# drop_file PATH: drops PATH on the right knot.
drop_file() {
    /usr/bin/python3 "$(dirname "$0")/xdnd_drop.py" "$wid" 1250 250 "$1" ||
        fail "the window did not take the drop of $1"
}

start_in_own_folder
convert -size 64x16 xc:red "PNG32:$work/red.png"
printf 'not a picture\n' >"$work/garbage.png"
shot start

drop_file "$work/red.png"
wait_for_log "^Texture of the right knot: $work/red\\.png \\(64 x 16\\)\$"
shot textured
expect_changed start textured "$right" "the dropped PNG textures the right knot"
expect_same start textured 990x420+0+56 "the rest of the scene stays"
expect_changed start textured "$notice" "the window shows a notice of the drop"

drop_file "$work/garbage.png"
wait_for_log "^\\[ERROR\\] Could not use $work/garbage\\.png as the texture: "
shot garbage
expect_same textured garbage "$right" "a broken PNG leaves the texture as it was"

show_panel_first
click $scene_tab
click $reset_tab
wait_for_log '^Texture of the right knot: the grid$'
xdotool key --window "$wid" p
shot reset
expect_same start reset "$above_notice" "Reset tab on the Scene tab gives back the grid"

# A lesson of five leaves and the path and rings shown: the knots change, and a broken lesson
# after it leaves them so.
cat >"$work/lesson.json" <<'JSON'
{"format": "trefoil knots lesson", "version": 1,
 "knots": {"middleAndRight": {"leaves": 5}}, "views": {"path": true, "rings": true}}
JSON
printf '{"format": "trefoil knots lesson", "version": 1, "knots": {"left": {"sectors": 5000' \
    >"$work/broken.json"
drop_file "$work/lesson.json"
wait_for_log "^Loaded a lesson: $work/lesson\\.json\$"
shot lesson
expect_changed reset lesson "$middle" "the dropped lesson changes the middle knot"
expect_text_changed reset lesson 200x20+0+60 "the overlay shows the lesson's leaves"
drop_file "$work/broken.json"
wait_for_log "^\\[ERROR\\] Could not load $work/broken\\.json: parse error at line 1, column "
shot broken-lesson
expect_same lesson broken-lesson "$above_notice" "a broken lesson changes nothing"

"$PRESS_KEY" "$wid" Escape
wait_exit
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after Esc"
echo "ok: Esc ends the run cleanly"
