#!/usr/bin/env bash
# without_display.sh GL_TEST_BINARY...: each GL test binary, run where no X server can be
# reached, fails like a test (status 1) and says why, and every teardown runs to its end: no
# crash, no sanitizer report.
set -euo pipefail
[ "$#" -gt 0 ] || { echo "usage: $0 GL_TEST_BINARY..." >&2; exit 2; }
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

failed=0
# How a display can be missing: not named at all, or named but not there.
for display in unset :31999; do
    for binary in "$@"; do
        status=0
        if [ "$display" = unset ]; then
            env -u DISPLAY -u WAYLAND_DISPLAY "$binary" >"$out" 2>&1 || status=$?
        else
            env -u WAYLAND_DISPLAY DISPLAY="$display" "$binary" >"$out" 2>&1 || status=$?
        fi
        problem=""
        if [ "$status" -ne 1 ]; then
            problem="exit status $status"
        elif ! grep -q 'no display: run the GL tests under xvfb-run' "$out"; then
            problem="no message naming the missing display"
        elif ! grep -qE '^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran\.' "$out"; then
            problem="the run did not reach its end"
        elif grep -qE 'Sanitizer|runtime error' "$out"; then
            problem="a sanitizer report"
        fi
        if [ -n "$problem" ]; then
            echo "FAIL: $(basename "$binary") with DISPLAY $display: $problem" >&2
            tail -n 30 "$out" >&2
            failed=1
        else
            echo "ok: $(basename "$binary") with DISPLAY $display fails with the message"
        fi
    done
done
exit "$failed"
