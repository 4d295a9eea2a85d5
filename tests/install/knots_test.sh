#!/usr/bin/env bash
# knots_test.sh BUILD WORK: the installed program, from a moved prefix, run from folders other
# than the build folder. Without a grid image in its working directory it reads the one
# installed with it; with anything under that name there it reads that, as it always has.
# Needs CLOSE_WINDOW, PRESS_KEY and a display, like the end-to-end tests whose steps it uses.
build="$1" install_work="$2"
source "$(dirname "$0")/../app/e2e/lib.sh"

rm -rf "$install_work"
mkdir -p "$install_work"
cmake --install "$build" --prefix "$install_work/prefix" > "$install_work/install.log" ||
    fail "cmake --install"
mv "$install_work/prefix" "$install_work/moved"
PROGRAM="$install_work/moved/bin/knots"

# run_in DIR TEXTURE_LINE WHAT: the program in DIR logs TEXTURE_LINE, runs on and ends on Esc.
run_in() {
    start_program "$1"
    wait_until_ready
    grep -qx "$2" "$work/log" || fail "$3: no line /$2/"
    "$PRESS_KEY" "$wid" Escape
    wait_exit
    [ "$exit_status" -eq 0 ] || fail "$3: exit status $exit_status"
    [ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "$3: last line"
    echo "ok: $3"
}

mkdir -p "$work/empty" "$work/broken"
run_in "$work/empty" 'Loaded a texture: ID=[1-9][0-9]*' \
    "without a grid image of its own it reads the installed one"
echo "not a PNG" > "$work/broken/grid4096x512.png"
run_in "$work/broken" '\[ERROR\] Failed to load a texture' \
    "the working directory's grid image comes first, even a broken one"
