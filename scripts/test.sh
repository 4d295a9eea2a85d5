#!/usr/bin/env bash
# Builds and runs every test on a fresh Debian machine: installs what is missing, then
#  1. an optimised build, all tests (GL ones in a real window under Xvfb);
#  2. an AddressSanitizer + UndefinedBehaviorSanitizer build (clang, no recovery), all tests
#     again, plus the fuzzers for a short fixed time;
#  3. a Windows build (MinGW-w64, scripts/build-windows.sh) and its tests under Wine, the
#     packed program end to end against the Linux build's programs included.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${DEMO_BUILD_ROOT:-$root/build}"
mkdir -p "$out"
bash "$root/scripts/install-deps.sh"
# The glTF validator exists only on npm: into the build tree, beside the two builds.
bash "$root/scripts/install-node-tools.sh" "$out/node"

jobs="$(nproc)"
xvfb=(xvfb-run -a -s "-screen 0 1920x1080x24 -noreset")

echo "== optimised build =="
bash "$root/scripts/build.sh" "$out/release" -DCMAKE_BUILD_TYPE=Release -DTREFOILKNOTS_BENCH=ON \
    -DTREFOILKNOTS_NODE_PREFIX="$out/node"
(cd "$out/release" && "${xvfb[@]}" ctest --output-on-failure -j "$jobs")

echo "== sanitizer build =="
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
bash "$root/scripts/sanitizer-build.sh" "$out/sanitize" "$out/node"
(cd "$out/sanitize" && "${xvfb[@]}" ctest --output-on-failure -j "$jobs")

echo "== Windows build, tests under Wine =="
bash "$root/scripts/build-windows.sh" -DTREFOILKNOTS_LINUX_BUILD="$out/release" -DTREFOILKNOTS_NODE_PREFIX="$out/node"
(cd "$out/windows" && "${xvfb[@]}" ctest --output-on-failure -j "$jobs")
