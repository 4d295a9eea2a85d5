#!/usr/bin/env bash
# The picture comparisons of lib.sh fail on wrong pictures: a picture the program wrote that is
# upside down, has the panel over it, a transparent column or the wrong size does not match the
# window, and a comparison never replaces the picture under check. No program and no X server:
# `shot` is replaced by a copy of a stand-in for the window.
source "$(dirname "$0")/lib.sh"

# The window as it looks now.
shot() {
    cp "$work/live.png" "$work/$1.png"
    window_shots[$1]=1
}

# A window with a knot-like shape, a top line of text and a black background.
convert -size 1500x500 xc:black -fill '#c04020' -draw 'circle 750,250 750,120' \
    -fill white -draw 'rectangle 10,4 300,18' -fill '#2040c0' -draw 'rectangle 80,300 420,420' \
    PNG24:"$work/live.png"
cp "$work/live.png" "$work/right.png"
convert "$work/live.png" -flip PNG24:"$work/upside-down.png"
convert "$work/live.png" -fill '#404040' -draw 'rectangle 1022,28 1491,337' \
    PNG24:"$work/with-panel.png"
# Black made transparent down one column where the window is black: the same colour.
convert "$work/live.png" -alpha set -region 1x500+1400+0 -alpha transparent +region \
    PNG32:"$work/transparent-column.png"
# The same transparent column, kept from the size and opacity checks: the comparison alone.
convert "$work/live.png" -alpha set -region 1x500+1400+0 -alpha transparent +region \
    PNG32:"$work/transparent-shot.png"
convert "$work/live.png" -alpha set PNG32:"$work/opaque-rgba.png"
convert "$work/live.png" -crop 1499x500+0+0 +repage PNG24:"$work/narrow.png"

# outcome CASE FUNCTION ARGS...: runs FUNCTION in a subshell (fail ends it) with its output in
# $work/CASE.out; prints "passed" or "failed".
outcome() {
    local name="$1"
    shift
    if ("$@") >"$work/$name.out" 2>&1; then echo passed; else echo failed; fi
}

failures=0
check() { # NAME EXPECTED-OUTCOME OUTCOME EXPECTED-TEXT
    if [ "$3" != "$2" ] || ! grep -q -F -- "$4" "$work/$1.out"; then
        echo "FAIL: $1: $3 (expected $2 with \"$4\"):" >&2
        sed 's/^/    /' "$work/$1.out" >&2
        failures=$((failures + 1))
    else
        echo "ok: $1 $2 ($4)"
    fi
}

# Each case is F12's file, the expected outcome and the text that says so. The ones that fail
# against the window shot keep taking it again for the full time: run side by side.
cases=(
    "right passed ok: F12"
    "opaque-rgba passed ok: F12"
    "upside-down failed F12: 88199 pixels changed in 1500x476+0+24"
    "with-panel failed F12: 145700 pixels changed in 1500x476+0+24"
    "transparent-column failed F12: not opaque"
    "narrow failed F12: not 1500x500"
)
declare -A results=()
for c in "${cases[@]}"; do
    read -r name _ <<<"$c"
    cp "$work/$name.png" "$work/file-$name.png"
    (
        work="$work/$name" # a folder of its own for each case's shots
        mkdir "$work"
        cp "$work/../live.png" "$work/"
        shot window
        outcome "picture" expect_picture "$work/../file-$name.png" window F12 >"$work/result"
    ) &
done
wait
for c in "${cases[@]}"; do
    read -r name expected text <<<"$c"
    cp "$work/$name/picture.out" "$work/picture-$name.out"
    check "picture-$name" "$expected" "$(cat "$work/$name/result")" "$text"
    cmp -s "$work/$name.png" "$work/file-$name.png" ||
        { echo "FAIL: the comparison replaced the picture under check ($name)" >&2; failures=$((failures + 1)); }
done

# The comparison itself sees opacity: a transparent black column against opaque black.
n="$(differing live transparent-shot)"
[ "$n" = 500 ] || { echo "FAIL: a transparent column counts $n pixels, not 500" >&2; failures=$((failures + 1)); }
echo "ok: a transparent column of 500 pixels counts 500"

# A comparison between two pictures that are not window shots answers once, and fails.
check same-files failed "$(outcome same-files expect_same right upside-down "$below_rate" flip)" \
    "flip: 88199 pixels changed"
check changed-files failed "$(outcome changed-files expect_changed right right "$left" turn)" \
    "turn: only 0 pixels changed in 400x300+50+100"
check text-files failed "$(outcome text-files expect_text_changed right right 230x20+0+0 digit)" \
    "digit: only 0 pixels changed in 230x20+0+0"

# A window shot taken before the window caught up is taken again until it shows the change.
cp "$work/with-panel.png" "$work/live.png"
shot stale
cp "$work/upside-down.png" "$work/live.png"
check late-frame passed "$(outcome late-frame expect_changed with-panel stale "$below_rate" late)" \
    "ok: late"

[ "$failures" -eq 0 ] || exit 1
