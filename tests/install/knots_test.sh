#!/usr/bin/env bash
# knots_test.sh BUILD WORK: the installed program, from a moved prefix, run from folders other
# than the build folder. Without a grid image in its working directory it reads the one
# installed with it; with anything under that name there it reads that, as it always has: a
# broken file, or a symbolic link to the user's own image, which shows on the right knot as the
# same image copied there does.
# Needs CLOSE_WINDOW, PRESS_KEY and a display, like the end-to-end tests whose steps it uses.
build="$1" install_work="$2"
source "$(dirname "$0")/../app/e2e/lib.sh"

rm -rf "$install_work"
mkdir -p "$install_work"
cmake --install "$build" --prefix "$install_work/prefix" > "$install_work/install.log" ||
    fail "cmake --install"
mv "$install_work/prefix" "$install_work/moved"
PROGRAM="$install_work/moved/bin/knots"

# run_in DIR TEXTURE_LINE WHAT [SHOT]: the program in DIR logs TEXTURE_LINE, runs on (its window
# in shot SHOT) and ends on Esc.
run_in() {
    start_program "$1"
    wait_until_ready
    grep -qx "$2" "$work/log" || fail "$3: no line /$2/"
    [ -z "${4:-}" ] || shot "$4"
    "$PRESS_KEY" "$wid" Escape
    wait_exit
    [ "$exit_status" -eq 0 ] || fail "$3: exit status $exit_status"
    [ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "$3: last line"
    echo "ok: $3"
}

loaded='Loaded a texture: ID=[1-9][0-9]*'
mkdir -p "$work/empty" "$work/broken" "$work/linked" "$work/copied" "$work/dangling"
run_in "$work/empty" "$loaded" "without a grid image of its own it reads the installed one" installed

# The user's own image, elsewhere: green and red halves, nothing like the grey grid.
convert -size 1024x128 xc:'#20c040' -fill '#c02040' -draw 'rectangle 0,0 511,127' \
    "$work/own.png"
ln -s "$work/own.png" "$work/linked/grid4096x512.png"
cp "$work/own.png" "$work/copied/grid4096x512.png"
run_in "$work/copied" "$loaded" "the working directory's own grid image is read" copied
run_in "$work/linked" "$loaded" "a symbolic link there to the user's image is read" linked
right=400x300+1050+100
expect_changed installed copied "$right" "the user's image shows on the right knot"
expect_same copied linked "$right" "through the link the right knot shows the same image"
ln -s "$work/missing.png" "$work/dangling/grid4096x512.png"
run_in "$work/dangling" '\[ERROR\] Failed to load a texture' \
    "a link there to nothing is still the working directory's: the texture fails"
echo "not a PNG" > "$work/broken/grid4096x512.png"
run_in "$work/broken" '\[ERROR\] Failed to load a texture' \
    "the working directory's grid image comes first, even a broken one"
