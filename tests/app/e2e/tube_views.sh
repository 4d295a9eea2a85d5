#!/usr/bin/env bash
# The tube views with real X input: each of the Tube tab's boxes changes the picture, and
# cleared again gives the picture back; the views follow the meshes (N while a view is on draws
# what turning it on after N draws).
source "$(dirname "$0")/lib.sh"

tube_tab="1247 64"
# The Tube tab's boxes: surface, path curve, rings, normals, seam, wireframe.
boxes=(89 112 135 158 181 204)
names=(surface "path curve" rings normals seam wireframe)
box_x=1158
# The scene beside the panel, below the frame rate.
beside_panel=1020x476+0+24

start_in_own_folder
xdotool key --window "$wid" p
click $tube_tab
shot start

for i in "${!boxes[@]}"; do
    click $box_x "${boxes[$i]}"
    shot "on-$i"
    expect_changed start "on-$i" "$beside_panel" "the ${names[$i]} box changes the picture"
    click $box_x "${boxes[$i]}"
    shot "off-$i"
    expect_same start "off-$i" "$beside_panel" "the ${names[$i]} box cleared gives the picture back"
done

# Rings on, then N: the same picture as N, then rings on.
click $box_x "${boxes[2]}"
xdotool key --window "$wid" n
shot rings-then-n
click $box_x "${boxes[2]}"
shot n-only
expect_changed n-only rings-then-n "$beside_panel" "the rings show on the new knot"
keys n n n n n n n n
click $box_x "${boxes[2]}"
xdotool key --window "$wid" n
shot n-then-rings
expect_same n-then-rings rings-then-n "$beside_panel" "the rings follow N as the mesh does"

"$PRESS_KEY" "$wid" Escape
wait_exit
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after Esc"
[ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "last line after Esc"
echo "ok: Esc ends the run cleanly"
