#!/usr/bin/env bash
# Builds the program and runs it from the folder that holds the grid image it reads. Installs
# and configures only what that needs (scripts/packages-run.txt; no tests, no benchmarks).
# Without a display it runs under Xvfb until it has drawn a few seconds' worth of frames, saves
# a screenshot of its window, closes the window the way a window manager does, and prints where
# the screenshot and the log are.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${DEMO_BUILD_ROOT:-$root/build}"
build="$out/release"
mkdir -p "$out"
bash "$root/scripts/install-deps.sh" "$root/scripts/packages-run.txt"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTREFOILKNOTS_BUILD_TESTS=OFF -DTREFOILKNOTS_BENCH=OFF \
    > "$out/run.configure.log" 2>&1 || {
    cat "$out/run.configure.log"
    exit 1
}
cmake --build "$build" --parallel "$(nproc)" --target knots grid_image close_window frame_grab
appdir="$build/app"

if [ -n "${DISPLAY:-}" ]; then
    cd "$appdir"
    exec ./knots
fi

export APPDIR="$appdir" OUT="$out" TOOLS="$build/tools/xevents"
bash "$root/scripts/with-display.sh" bash -c '
    set -euo pipefail
    cd "$APPDIR"
    ./knots > "$OUT/run.log" 2>&1 &
    pid=$!
    # Ready once its callbacks are in and the texture is made (the texture line follows them).
    for _ in $(seq 100); do
        grep -q -E "texture" "$OUT/run.log" && break
        kill -0 "$pid" || { cat "$OUT/run.log"; exit 1; }
        sleep 0.1
    done
    wid=""
    for _ in $(seq 50); do
        wid="$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)" && [ -n "$wid" ] && break
        sleep 0.1
    done
    # 180 frames, some seconds under Xvfb, so that the frame-rate line shows a measured rate;
    # then the picture of the next.
    "$TOOLS/frame_grab" "$wid" 180 "$OUT/screenshot.png"
    "$TOOLS/close_window" "$wid"
    status=0
    wait "$pid" || status=$?
    echo "The program ran under Xvfb and ended with exit status $status."
    exit "$status"
'
echo "Screenshot: $out/screenshot.png"
echo "Log:        $out/run.log"
