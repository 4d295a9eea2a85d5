#!/usr/bin/env bash
# without_display.sh GL_TEST_BINARY...: each GL test binary, run where it can get no OpenGL
# window, fails like a test (status 1) and says why, and every teardown runs to its end: no
# crash, no sanitizer report.
set -euo pipefail
[ "$#" -gt 0 ] || { echo "usage: $0 GL_TEST_BINARY..." >&2; exit 2; }
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

# KIND | the message the failures must carry
#   unset: no DISPLAY at all; absent: a DISPLAY that no server answers;
#   no-glx: a real X server without GLX (Xvfb at depth 8).
kinds=(
    "unset|no display: run the GL tests under xvfb-run"
    "absent|no display: run the GL tests under xvfb-run"
    "no-glx|glfwCreateWindow failed: GLX"
)

# run_without KIND BINARY: runs the binary in that kind of surroundings, output into $out.
run_without() {
    case "$1" in
    unset) env -u DISPLAY -u WAYLAND_DISPLAY "$2" ;;
    absent) env -u WAYLAND_DISPLAY DISPLAY=:31999 "$2" ;;
    no-glx) env -u WAYLAND_DISPLAY bash "$(dirname "$0")/../../scripts/with-display.sh" --screen 640x480x8 "$2" ;;
    esac >"$out" 2>&1
}

failed=0
for row in "${kinds[@]}"; do
    IFS='|' read -r kind message <<<"$row"
    for binary in "$@"; do
        status=0
        run_without "$kind" "$binary" || status=$?
        problem=""
        if [ "$status" -ne 1 ]; then
            problem="exit status $status"
        elif ! grep -qF "$message" "$out"; then
            problem="no message '$message'"
        elif ! grep -qE '^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran\.' "$out"; then
            problem="the run did not reach its end"
        elif grep -qE 'Sanitizer|runtime error' "$out"; then
            problem="a sanitizer report"
        fi
        if [ -n "$problem" ]; then
            echo "FAIL: $(basename "$binary") with display $kind: $problem" >&2
            tail -n 30 "$out" >&2
            failed=1
        else
            echo "ok: $(basename "$binary") with display $kind fails with '$message'"
        fi
    done
done
exit "$failed"
