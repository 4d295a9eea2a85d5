#!/usr/bin/env bash
# A display of high density (Xft.dpi 144, a content scale of 1.5): the panel opens one and a half
# times as large, with larger text, where it covers the least of the knots; the scene and the overlay are
# the same pixels as at scale 1. The resource is set as desktops set it, on the root window.
source "$(dirname "$0")/lib.sh"


# run_at NAME: starts the program, shots NAME (scene) and NAME-panel (after P), and ends it.
run_at() {
    start_program "$GRID_DIR"
    wait_until_ready
    focus "$wid"
    shot "$1"
    xdotool key --window "$wid" p
    shot "$1-panel"
    expect_changed "$1" "$1-panel" 1500x476+0+24 "P shows the panel at $1"
    kill "$pid"
    wait_exit
}

run_at plain
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'Xft.dpi:	144
'
run_at dense

expect_same plain dense "$below_rate" "the scene is the same at a content scale of 1.5"
expect_same plain dense "$beside_rate" "the overlay's top line is the same"
# box NAME: the rectangle "W H X Y" that showing the panel changed, below the frame rate's line
# (the rate changes by itself).
box() {
    convert "$work/$1.png" "$work/$1-panel.png" -crop 1500x476+0+24 +repage \
        -compose difference -composite -threshold 0 -trim -format '%w %h %X %Y' info: | tr -d +
}
read -r pw ph px py <<<"$(box plain)"
read -r dw dh dx dy <<<"$(box dense)"
py=$((py + 24)) dy=$((dy + 24))
echo "panel at scale 1: ${pw}x${ph} at ($px, $py); at 1.5: ${dw}x${dh} at ($dx, $dy)"
# 470 x 310 at scale 1; one and a half times that, within a few pixels
# (the frame of the window and its shadow do not scale).
[ "$pw" -ge 460 ] && [ "$pw" -le 480 ] && [ "$ph" -ge 300 ] && [ "$ph" -le 320 ] ||
    fail "the panel at scale 1 is ${pw}x${ph}"
[ $((dw * 100 / pw)) -ge 145 ] && [ $((dw * 100 / pw)) -le 155 ] &&
    [ $((dh * 100 / ph)) -ge 145 ] && [ $((dh * 100 / ph)) -le 155 ] ||
    fail "the panel at scale 1.5 is ${dw}x${dh}, not 1.5 times ${pw}x${ph}"
[ "$dx" -ge 0 ] && [ $((dx + dw)) -le 1500 ] ||
    fail "the panel at scale 1.5 is not inside the window: at x $dx, $dw wide"
[ "$dy" -eq "$py" ] || fail "the panel's top moved from $py to $dy"
# The text grows with it: the tab bar's labels are taller.
row_plain="$(convert "$work/plain-panel.png" -crop "${pw}x40+${px}+$((py + 25))" +repage \
    -colorspace gray -threshold 80% -trim -format '%h' info:)"
row_dense="$(convert "$work/dense-panel.png" -crop "${dw}x60+${dx}+$((dy + 37))" +repage \
    -colorspace gray -threshold 80% -trim -format '%h' info:)"
echo "tab labels: $row_plain pixels high at scale 1, $row_dense at 1.5"
[ "$row_dense" -ge $((row_plain * 13 / 10)) ] || fail "the text did not grow"
echo "ok: the panel, its places and its text follow the content scale; the scene does not"
