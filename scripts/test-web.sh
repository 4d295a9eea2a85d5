#!/usr/bin/env bash
# test-web.sh [--build-only | --tests-only]: the browser stage of the tests, on its own: builds
# the browser version (scripts/build-web.sh), runs the CPU libraries' tests under node (CTest in
# build/web), then the program end to end in headless Chromium (tests/web/browser_test.py)
# against the Linux program of an optimised build, whose folder DEMO_LINUX_BUILD names (default:
# build/release, built first if it has no program). Ends with CTest's closing lines; the exit
# status is non-zero on any failure. --build-only stops after the build, --tests-only starts
# after it, so that the test command can build this beside the optimised build and test once
# both are there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${DEMO_BUILD_ROOT:-$root/build}"
linux="${DEMO_LINUX_BUILD:-$out/release}"
mode="${1:-}"
began=$SECONDS

if [ "$mode" != --tests-only ]; then
    bash "$root/scripts/build-web.sh" >"$out/web.build.log" 2>&1 || {
        cat "$out/web.build.log"
        exit 1
    }
    echo "Browser build: $out/web (its log in $out/web.build.log)"
    [ "$mode" != --build-only ] || exit 0
fi
if [ ! -x "$linux/app/knots" ]; then
    bash "$root/scripts/install-deps.sh"
    bash "$root/scripts/build.sh" "$linux" -DCMAKE_BUILD_TYPE=Release
fi
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
(cd "$out/web" && ctest --output-on-failure --timeout 300 -j "$(nproc)") >"$work/ctest.log" 2>&1 ||
    status=1
summary="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$work/ctest.log" || true)"
[ "$status" -eq 0 ] || cat "$work/ctest.log"
unit_total="$(sed -E 's/.* out of ([0-9]+)/\1/' <<<"$summary")"
unit_failed="$(sed -E 's/.*, ([0-9]+) tests failed.*/\1/' <<<"$summary")"
[ -n "$unit_total" ] || { unit_total=0; unit_failed=1; }
echo "node: $summary"

e2e=0
bash "$root/scripts/with-display.sh" --screen 1920x1080x24 /usr/bin/python3 \
    "$root/tests/web/browser_test.py" "$out/web/site" "$linux/app/knots" "$work" |
    tee "$out/web/browser_test.log" || e2e=1
# The page as the test saw it, kept for the README.
[ -f "$work/page.png" ] && cp "$work/page.png" "$out/web/page.png"
# A failure's pictures, kept to be looked at.
rm -rf "$out/web/browser-failure"
if [ "$e2e" -ne 0 ]; then
    mkdir -p "$out/web/browser-failure"
    cp "$work"/*.png "$out/web/browser-failure/" 2>/dev/null || true
    echo "The browser test's pictures: $out/web/browser-failure"
fi

total=$((unit_total + 1))
failed=$((unit_failed + e2e))
echo
echo "$(((total - failed) * 100 / total))% tests passed, $failed tests failed out of $total"
echo
echo "Total Test time (real) = $((SECONDS - began)).00 sec"
[ "$failed" -eq 0 ]
