#!/usr/bin/env bash
# The Windows package as a user meets it, under Wine in an X server of its own: unpacked into a
# folder whose name is not ASCII, knots.exe started from there, its log, window title and
# picture held against the Linux program's, real key presses, and Esc ending it; then
# meshgen.exe writing the same STL file as the Linux meshgen (within what the README says), to a
# name that is not ASCII. What the zip holds besides: package_contents.sh.
# Needs ZIP (the package), WINE_RUN and WINE_PREFIXES (scripts/wine-run.sh and its prefix
# folder), LINUX_KNOTS and LINUX_MESHGEN (the Linux programs) and a DISPLAY.
source "$(dirname "$0")/../app/e2e/lib.sh"
source "$(dirname "$0")/package_contents.sh"
source "$(dirname "$0")/knots_exe.sh"

# Regions of the 1500 x 500 window (WIDTHxHEIGHT+X+Y), clear of the frame rate: the three knots,
# the overlay's parameter lines and its help line.
regions=(400x300+50+100 400x300+550+100 400x300+1050+100 200x160+0+0 300x20+0+480)
left=400x300+50+100
middle=400x300+550+100
scene=1400x300+50+100

# like_linux WINDOWS_SHOT: each region shows what the Linux program drew, up to a rounding of
# the two drivers' paths (3 % of a channel, on at most 0.1 % of the pixels).
like_linux() {
    local region n
    for region in "${regions[@]}"; do
        convert "$work/linux.png" -crop "$region" +repage "$work/crop-a.png"
        convert "$work/$1.png" -crop "$region" +repage "$work/crop-b.png"
        n="$(compare -fuzz 3% -metric AE "$work/crop-a.png" "$work/crop-b.png" null: 2>&1 || true)"
        n="${n%%.*}"
        local w="${region%%x*}" rest="${region#*x}"
        [ "$n" -le $((w * ${rest%%+*} / 1000)) ] || fail "region $region: $n pixels differ from Linux"
    done
    echo "ok: every region as the Linux program draws it"
}

# --- the Linux program's picture and log, for reference
PROGRAM="$LINUX_KNOTS"
start_program "$(dirname "$LINUX_KNOTS")"
wait_until_ready
shot linux
kill "$pid"
wait_exit
cp "$work/log" "$work/linux.log"

# --- the package, unpacked where a user might
folder="$work/Knötchen ü €"
mkdir -p "$folder"
unzip -q "$ZIP" -d "$folder"
dir="$folder/trefoilknots"
for file in knots.exe meshgen.exe grid4096x512.png README.txt; do
    [ -f "$dir/$file" ] || fail "the package has no $file"
done
echo "ok: the package holds both programs, the grid image and the README"
check_package_contents "$dir"

start_knots_exe "$dir" ./knots.exe
frames 5

title="$(xdotool getwindowname "$wid")"
case "$title" in
*'\Knötchen ü €\trefoilknots\knots.exe') echo "ok: the window title is argv[0], in UTF-8" ;;
*) fail "window title: $title" ;;
esac
size="$(xwininfo -id "$wid" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')"
[ "$size" = 1500x500 ] || fail "the window is $size"

head -n 16 "$work/linux.log" >"$work/linux-head"
head -n 16 "$work/log" >"$work/windows-head"
cmp -s "$work/linux-head" "$work/windows-head" || fail "the knot block and window line differ from Linux"
sed -n 17p "$work/log" | grep -q '^OpenGL Version: [34]\.[0-9] (Core Profile)' || fail "OpenGL version line"
sed -n 18p "$work/log" | grep -q '^GLSL Version: [0-9]\.[0-9]' || fail "GLSL version line"
sed -n 19p "$work/log" | grep -qE '^Loaded a texture: ID=[1-9][0-9]*$' || fail "texture line"
echo "ok: the log lines are the Linux program's"

shot start
like_linux start

# Keys reach the program as a user's do: through the focused window.
key() {
    focus "$wid"
    xdotool key "$1"
}
key t
shot no-torus
expect_changed start no-torus "$left" "T hides the torus"
key t
shot torus-again
expect_same start torus-again "$scene" "T again shows it as before"
key n
shot four-leaves
expect_changed start four-leaves "$middle" "N changes the smooth knot"
expect_changed start four-leaves 200x20+0+60 "N changes the leaves line of the overlay"
key d
shot lines
expect_changed four-leaves lines "$scene" "D draws lines"
key space
shot inside-out
expect_changed lines inside-out "$middle" "Space turns the knots inside out"
key p
shot panel
expect_changed inside-out panel 1500x500+0+0 "P opens the panel"

# The window shows the program's icon (Wine hands the window class's icon, GLFW_ICON, to the
# X window as _NET_WM_ICON).
xprop -id "$wid" _NET_WM_ICON | grep -q '^_NET_WM_ICON(CARDINAL) = ' || fail "the window has no icon"
echo "ok: the window has the program's icon"

key Escape
wait_exit 20
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after Esc"
for _ in $(seq 50); do
    [ "$(tail -n 1 "$work/log")" = "Terminate program" ] && break
    sleep 0.1 # the last lines may still be on their way through tr
done
[ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "last line after Esc"
! grep -q '^\[ERROR\]' "$work/log" || fail "a normal run logged an error"
echo "ok: Esc ends the run with status 0 and \"Terminate program\", no error logged"

# --- started from another folder, knots.exe finds the grid image beside itself
: >"$work/log"
(cd "$work" && exec "$WINE_RUN" "$WINE_PREFIXES" "$dir/knots.exe") \
    > >(stdbuf -oL tr -d '\r' >"$work/log") 2>"$work/stderr" &
pid=$!
wait_for_log '^(Loaded a texture: ID=[0-9]+|\[ERROR\] Failed to load a texture)$' 60
grep -qE '^Loaded a texture: ID=[1-9][0-9]*$' "$work/log" || fail "no texture when started elsewhere"
kill "$pid"
wait_exit 20
echo "ok: started from another folder, it reads the grid image beside it"

# --- meshgen.exe writes what the Linux meshgen writes
# At the README's own example size, which it quotes the measured differences for.
args=(knot --sectors 720 --sides 48)
"$LINUX_MESHGEN" "${args[@]}" -o "$work/linux.stl" >/dev/null
name="Zöpfe ü €.stl"
out="$(cd "$work" && "$WINE_RUN" "$WINE_PREFIXES" "$dir/meshgen.exe" "${args[@]}" -o "$name" | tr -d '\r')" ||
    fail "meshgen.exe failed: $out"
[[ "$out" == "meshgen: wrote '$name': trefoil knot, "* ]] || fail "meshgen.exe said: $out"
python3 "$(dirname "$0")/compare_stl.py" "$work/linux.stl" "$work/$name" ||
    fail "meshgen.exe's STL is not the Linux meshgen's"
