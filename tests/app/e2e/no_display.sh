#!/usr/bin/env bash
# Without a display no window can be made: the error line and exit status 1.
source "$(dirname "$0")/lib.sh"

status=0
(cd "$GRID_DIR" && DISPLAY=:31999 "$PROGRAM") >"$work/log" 2>"$work/stderr" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status"
head -n 1 "$work/log" | grep -qx '===== TrefoilKnot =====' ||
    fail "the knot's description comes before the window library starts"
[ "$(tail -n 1 "$work/log")" = "[ERROR] Failed to create GLFW window" ] || fail "last line"
! grep -q "Terminate program" "$work/log" || fail "Terminate program written"
echo "ok: error line and exit status 1"
