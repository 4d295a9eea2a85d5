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
file_field="1300 135"
reset_tab="1388 64"
# The format combo's list, opened below it: OBJ, PLY, STL, GLB.
format_items=(136 154 171 188)

start_in_own_folder
printf 'not a picture\n' >"$work/run/knots-002.png"
shot before

# The log gives the whole path; the window shows a notice for a few seconds, not in the picture.
xdotool key --window "$wid" F12
wait_for_log "^Saved a screenshot: $work/run/knots-001\\.png\$"
shot window
expect_picture "$work/run/knots-001.png" window "F12 writes the window's picture to knots-001.png"
expect_changed before window "$notice" "the window shows a notice of the screenshot"
shot notice-gone
expect_same before notice-gone "$notice" "the notice goes after a few seconds"

# knots-002.png was there before: the next picture takes 003 and leaves 002 alone.
xdotool key --window "$wid" t
xdotool key --window "$wid" F12
wait_for_log "^Saved a screenshot: $work/run/knots-003\\.png\$"
shot no-torus
expect_picture "$work/run/knots-003.png" no-torus "F12 again writes knots-003.png, past the existing 002"
[ "$(cat "$work/run/knots-002.png")" = "not a picture" ] || fail "knots-002.png was overwritten"
echo "ok: the existing knots-002.png is left as it was"
xdotool key --window "$wid" t

# The panel's button: the picture is the scene's without the panel over it.
show_panel_first
click $scene_tab
click $screenshot_button
wait_for_log "^Saved a screenshot: $work/run/knots-004\\.png\$"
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
for name in knot.obj knot.ply knot.stl knot.glb; do
    [ -s "$work/run/$name" ] || fail "the Export tab wrote no $name: $(ls "$work/run")"
    # Logged as screenshots are, with the whole path.
    grep -q -E "^Wrote 6480 triangles to $work/run/$name \([0-9]+ bytes\)\$" "$work/log" ||
        fail "no log line for $name"
done
echo "ok: the Export tab wrote knot.obj, knot.ply, knot.stl and knot.glb and logged each"

# A name typed after the format was picked that names another format is refused: the GLB still
# picked would otherwise land in mismatch.stl.
click $file_field
# The panel takes each key's press and release in frames of their own, in order: Ctrl+A, then
# the name, at most two frames a letter.
xdotool keydown ctrl keydown a keyup a keyup ctrl
xdotool type --delay 15 mismatch.stl
frames $((2 * 12 + 6))
click $export_button
wait_for_log "^\[ERROR\] Could not write $work/run/mismatch\.stl: the name says STL, the format chosen is GLB\$"
[ ! -e "$work/run/mismatch.stl" ] || fail "mismatch.stl was written"
echo "ok: a name of another format than the one picked is refused and nothing is written"

# Reset tab gives back the first mesh, format and name: Export writes knot.obj again.
rm "$work/run/knot.obj"
click $reset_tab
click $export_button
wait_for_log "^Wrote 6480 triangles to $work/run/knot\.obj "
[ -s "$work/run/knot.obj" ] || fail "Reset tab did not give back knot.obj"
echo "ok: Reset tab on the Export tab gives back its first choices"
xdotool key --window "$wid" p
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
