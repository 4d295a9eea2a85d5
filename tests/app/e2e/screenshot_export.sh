#!/usr/bin/env bash
# F12 and the panel's button write the window's picture, without the panel, to knots-NNN.png
# through the PNG writer, never over an existing file, and log the name; the panel's Export tab
# writes the middle knot in each of the four formats, and the mesh writers' own tests' readers
# read the files back as the knot the class builds.
source "$(dirname "$0")/lib.sh"

# Where the panel's tabs and widgets are (the regions are in lib.sh).
scene_tab="1147 64"
export_tab="1195 64"
screenshot_button="1070 206"
export_button="1055 160"
format_combo="1300 112"
# The format combo's list, opened below it: OBJ, PLY, STL, GLB.
format_items=(136 154 171 188)

start_in_own_folder
printf 'not a picture\n' >"$work/run/knots-002.png"

xdotool key --window "$wid" F12
wait_for_log '^Saved a screenshot: knots-001\.png$'
shot window
expect_picture "$work/run/knots-001.png" window "F12 writes the window's picture to knots-001.png"

# knots-002.png was there before: the next picture takes 003 and leaves 002 alone.
xdotool key --window "$wid" t
xdotool key --window "$wid" F12
wait_for_log '^Saved a screenshot: knots-003\.png$'
shot no-torus
expect_picture "$work/run/knots-003.png" no-torus "F12 again writes knots-003.png, past the existing 002"
[ "$(cat "$work/run/knots-002.png")" = "not a picture" ] || fail "knots-002.png was overwritten"
echo "ok: the existing knots-002.png is left as it was"
xdotool key --window "$wid" t

# The panel's button: the picture is the scene's without the panel over it.
xdotool key --window "$wid" p
click $scene_tab
click $screenshot_button
wait_for_log '^Saved a screenshot: knots-004\.png$'
xdotool key --window "$wid" p
shot panel-hidden
expect_picture "$work/run/knots-004.png" panel-hidden "the panel's button writes knots-004.png without the panel"

# Export of the middle knot, once in each format, to the names the tab offers.
xdotool key --window "$wid" p
click $export_tab
for item in "${format_items[@]}"; do
    click $format_combo
    click 1200 "$item"
    click $export_button
done
xdotool key --window "$wid" p
for name in knot.obj knot.ply knot.stl knot.glb; do
    [ -s "$work/run/$name" ] || fail "the Export tab wrote no $name: $(ls "$work/run")"
done
echo "ok: the Export tab wrote knot.obj, knot.ply, knot.stl and knot.glb"
"$MESH_DUMP" "$work/knot.dump" knot -o knot.obj
# meshio is a Debian package, for Debian's own Python.
/usr/bin/python3 "$(dirname "$0")/check_export.py" "$work/knot.dump" "$work/run/knot.obj" \
    "$work/run/knot.ply" "$work/run/knot.stl" "$work/run/knot.glb" ||
    fail "the exported files do not read back as the middle knot"
echo "ok: the exports read back as the knot the class builds"

"$PRESS_KEY" "$wid" Escape
wait_exit
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after Esc"
[ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "last line after Esc"
echo "ok: Esc ends the run cleanly"
