#!/usr/bin/env bash
# The grid image covers the right knot; without it the program says so and runs on.
source "$(dirname "$0")/lib.sh"

start_program "$GRID_DIR"
wait_until_ready
grep -qE '^Loaded a texture: ID=[1-9][0-9]*$' "$work/log" || fail "no texture line"
shot with-grid
# The middle and right knots are the same mesh under the same rotation: only the grid differs.
convert "$work/with-grid.png" -crop 400x300+550+100 +repage "$work/middle.png"
convert "$work/with-grid.png" -crop 400x300+1050+100 +repage "$work/right.png"
n="$(compare -metric AE "$work/middle.png" "$work/right.png" null: 2>&1 || true)"
[ "${n%%.*}" -gt 5000 ] || fail "the right knot looks like the middle one ($n pixels differ)"
colours="$(convert "$work/right.png" -format %k info:)"
[ "$colours" -gt 500 ] || fail "the right knot has only $colours colours"
echo "ok: grid on the right knot ($n pixels differ from the middle one)"
"$PRESS_KEY" "$wid" Escape
wait_exit
[ "$exit_status" -eq 0 ] || fail "exit status with the grid: $exit_status"

empty="$work/empty"
mkdir -p "$empty"
start_program "$empty"
wait_until_ready
grep -qx '\[ERROR\] Failed to load a texture' "$work/log" || fail "no texture error line"
shot without-grid
kill -0 "$pid" || fail "the program stopped without its texture"
"$PRESS_KEY" "$wid" Escape
wait_exit
[ "$exit_status" -eq 0 ] || fail "exit status without the grid: $exit_status"
[ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "last line without the grid"
echo "ok: a missing grid image is reported and the program runs on"
