#!/usr/bin/env bash
# Start-up that cannot get what it needs says why, in one line after the window library's own,
# and ends with status 1: without a display, and with a driver that offers only OpenGL 3.0.
source "$(dirname "$0")/lib.sh"

# expect_failure LIBRARY_LINE_REGEX LAST_LINE_REGEX ENV...: runs the program with ENV, wants
# status 1, the knot's description first, the window library's error, then the reason last.
expect_failure() {
    local library="$1" last="$2"
    shift 2
    local status=0
    (cd "$GRID_DIR" && exec env "$@" "$PROGRAM") >"$work/log" 2>"$work/stderr" || status=$?
    [ "$status" -eq 1 ] || fail "$*: exit status $status"
    head -n 1 "$work/log" | grep -qx '===== TrefoilKnot =====' ||
        fail "$*: the knot's description comes before the window library starts"
    tail -n 2 "$work/log" | head -n 1 | grep -qE "^\[ERROR\]: $library\$" ||
        fail "$*: the window library's reason is not the line before the last"
    tail -n 1 "$work/log" | grep -qE "^\[ERROR\] Failed to create GLFW window: $last\$" ||
        fail "$*: last line"
    [ "$(grep -c '^\[ERROR\]' "$work/log")" -eq 2 ] || fail "$*: more error lines than two"
    ! grep -q "Terminate program" "$work/log" || fail "$*: Terminate program written"
    [ ! -s "$work/stderr" ] || fail "$*: wrote to standard error: $(cat "$work/stderr")"
    echo "ok: $*: the reason in one line, exit status 1"
}

expect_failure 'X11: Failed to open display :31999' \
    'no window system could be reached \(X11: Failed to open display :31999\)' DISPLAY=:31999
# What a virtual machine or a basic display driver gives: a core 3.3 context is refused, and
# the line names the version the driver does offer.
expect_failure 'GLX: Failed to create context: .*' \
    'this program needs OpenGL 3\.3 \(core profile\); the driver offers OpenGL 3\.0 Mesa [0-9.]+ on llvmpipe .*' \
    MESA_GL_VERSION_OVERRIDE=3.0 MESA_GLSL_VERSION_OVERRIDE=130
