#!/usr/bin/env bash
# Builds the program and runs it from the folder that holds the grid image it reads. Without a
# display it runs under Xvfb for a few seconds, saves a screenshot of its window, closes the
# window the way a window manager does, and prints where the screenshot and the log are.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${DEMO_BUILD_ROOT:-$root/build}"
build="$out/release"
mkdir -p "$out"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release > "$out/run.configure.log" 2>&1 || {
    cat "$out/run.configure.log"
    exit 1
}
cmake --build "$build" --parallel "$(nproc)" --target knots grid_image close_window
appdir="$build/app"

if [ -n "${DISPLAY:-}" ]; then
    cd "$appdir"
    exec ./knots
fi

export APPDIR="$appdir" OUT="$out" CLOSE_WINDOW="$build/tools/xevents/close_window"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash -c '
    set -euo pipefail
    cd "$APPDIR"
    ./knots > "$OUT/run.log" 2>&1 &
    pid=$!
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
    sleep 3
    import -window "$wid" "$OUT/screenshot.png"
    "$CLOSE_WINDOW" "$wid"
    status=0
    wait "$pid" || status=$?
    echo "The program ran under Xvfb and ended with exit status $status."
    exit "$status"
'
echo "Screenshot: $out/screenshot.png"
echo "Log:        $out/run.log"
