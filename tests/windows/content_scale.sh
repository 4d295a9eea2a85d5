#!/usr/bin/env bash
# knots.exe at 150 % (Wine's LogPixels 144, in a prefix of its own so that no other test sees
# it): the window, the framebuffer and the log are as at 100 %, and the panel opens one and a
# half times as large at the window's right edge. Needs KNOTS, WINE_RUN, WINE_PREFIXES, FRAME_GRAB
# (the Linux build's frame grabber) and a DISPLAY.
source "$(dirname "$0")/../app/e2e/lib.sh"
source "$(dirname "$0")/knots_exe.sh"
# Wine's server and services for this display, with their output elsewhere, ended at the end.
"$WINE_RUN" "$WINE_PREFIXES" --start-server
trap 'cleanup; "$WINE_RUN" "$WINE_PREFIXES" --stop-server' EXIT

run() { "$WINE_RUN" "$WINE_PREFIXES" "$@"; }
for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    run reg add "$key" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
        fail "cannot set LogPixels under $key"
done

start_knots_exe "$(dirname "$KNOTS")" ./knots.exe
frames 5
grep -qx 'GLFW window is created: 1500x500 (Framebuffer: 1500x500)' "$work/log" ||
    fail "the window or framebuffer changed with the scale"
size="$(xwininfo -id "$wid" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')"
[ "$size" = 1500x500 ] || fail "the window is $size"
shot plain
focus "$wid"
xdotool key p
shot panel
expect_changed plain panel 1500x476+0+24 "P shows the panel"
read -r w h x y <<<"$(convert "$work/plain.png" "$work/panel.png" -crop 1500x476+0+24 +repage \
    -compose difference -composite -threshold 0 -trim -format '%w %h %X %Y' info: | tr -d +)"
y=$((y + 24))
echo "the panel at 150 %: ${w}x${h} at ($x, $y)"
# 470 x 310 at 100 %, 28 from the top, below the frame rate's line; where it opens across the
# window is chosen to cover the least of the knots, at whatever size it has.
[ "$w" -ge 700 ] && [ "$w" -le 710 ] && [ "$h" -ge 460 ] && [ "$h" -le 470 ] ||
    fail "the panel is ${w}x${h}, not 705x465"
[ "$x" -ge 0 ] && [ $((x + w)) -le 1500 ] && [ "$y" -eq 28 ] ||
    fail "the panel is at ($x, $y), ${w} wide: not inside the window below the frame rate"
echo "ok: at 150 % the window and log are as at 100 %, the panel one and a half times as large"
kill "$pid"
wait_exit 20
