#!/usr/bin/env bash
# knots.exe on a driver that offers only OpenGL 3.0, under Wine in an X server of its own: the
# reason in one log line and status 1, however it is started; a message box only where the
# console would close with the program (a double click), never where someone keeps the log.
# Needs KNOTS (knots.exe), WINE_RUN and WINE_PREFIXES, and a DISPLAY.
source "$(dirname "$0")/../app/e2e/lib.sh"
# Wine's server and services for this display, with their output elsewhere, ended at the end.
"$WINE_RUN" "$WINE_PREFIXES" --start-server
trap 'cleanup; "$WINE_RUN" "$WINE_PREFIXES" --stop-server' EXIT

export MESA_GL_VERSION_OVERRIDE=3.0 MESA_GLSL_VERSION_OVERRIDE=130
title='Trefoil knots cannot start'
reason='^\[ERROR\] Failed to create GLFW window: this program needs OpenGL 3\.3 \(core profile\); the driver offers OpenGL 3\.0 Mesa [0-9.]+ on llvmpipe .*$'
cd "$(dirname "$KNOTS")"

# no_box: fails if the message box is on the screen.
no_box() {
    ! xdotool search --name "^$title\$" >/dev/null 2>&1 || fail "$1: a message box is shown"
}

# --- the log redirected, as a script or a test has it: no box, the line in the log
: >"$work/log"
"$WINE_RUN" "$WINE_PREFIXES" ./knots.exe > >(stdbuf -oL tr -d '\r' >"$work/log") 2>"$work/stderr" &
pid=$!
wait_exit 90 # a first run on a new prefix starts Wine's services too
no_box "redirected"
[ "$exit_status" -eq 1 ] || fail "redirected: exit status $exit_status"
for _ in $(seq 50); do
    grep -qE "$reason" "$work/log" && break
    sleep 0.1 # the last lines may still be on their way through tr
done
tail -n 1 "$work/log" | grep -qE "$reason" || fail "redirected: last line"
tail -n 2 "$work/log" | head -n 1 | grep -qE '^\[ERROR\]: WGL: ' ||
    fail "redirected: the window library's reason is not the line before the last"
! grep -q "Terminate program" "$work/log" || fail "Terminate program written"
echo "ok: with the log redirected: the reason in the last line, status 1, no message box"

# A console of Wine's own on a terminal (script gives it one), as a double click gets a console.
# What the console shows is drawn with terminal escapes: only the status is read from it.
in_console() {
    script -qec "$1" /dev/null </dev/null >"$work/console" 2>&1 &
    pid=$!
}

# --- started from a console that outlives it (cmd /c): the line stays there, no box
in_console "'$WINE_RUN' '$WINE_PREFIXES' cmd /c knots.exe"
wait_exit 60
no_box "from cmd"
[ "$exit_status" -eq 1 ] || fail "from cmd: exit status $exit_status"
echo "ok: started from a console: status 1, no message box"

# --- with a console of its own, as from a double click: the box, and the end once it is closed
in_console "'$WINE_RUN' '$WINE_PREFIXES' knots.exe"
deadline=$((SECONDS + 60))
until box="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)" &&
    [ -n "$box" ]; do
    kill -0 "$pid" 2>/dev/null || fail "with a console of its own: ended without a message box"
    [ "$SECONDS" -lt "$deadline" ] || fail "with a console of its own: no message box in time"
    sleep 0.2
done
kill -0 "$pid" 2>/dev/null || fail "the program did not wait for the box to be closed"
focus "$box"
xdotool key Return
wait_exit 30
[ "$exit_status" -eq 1 ] || fail "with a console of its own: exit status $exit_status"
no_box "after Return"
echo "ok: with a console of its own: a message box, closed with Return, then status 1"
