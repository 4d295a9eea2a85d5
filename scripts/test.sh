#!/usr/bin/env bash
# Builds and runs every test on a fresh Debian machine: installs what is missing, then, side by
# side, each stage on X servers of its own:
#  - optimised: an optimised build, all tests (GL ones in a real window under Xvfb);
#  - sanitizer: an AddressSanitizer + UndefinedBehaviorSanitizer build (clang, no recovery),
#    all tests again, plus the fuzzers for a short fixed time;
#  - windows: a Windows build (MinGW-w64, scripts/build-windows.sh), started at once, and its
#    tests under Wine, started when both it and the optimised build (whose programs the packed
#    program is held against) are built;
#  - web: scripts/test-web.sh, the browser build and its tests, where that script exists.
# Each stage's output goes to its own log, build/test-logs/STAGE.log, printed whole when the
# stage ends. Exits non-zero when any stage fails, after naming it; ends with each stage's wall
# time and its five slowest tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${DEMO_BUILD_ROOT:-$root/build}"
logs="$out/test-logs"
mkdir -p "$logs"
lists=(run test windows)
[ ! -f "$root/scripts/packages-web.txt" ] || lists+=(web)
bash "$root/scripts/install-deps.sh" $(printf "$root/scripts/packages-%s.txt " "${lists[@]}")
# The glTF validator exists only on npm: into the build tree, beside the builds.
bash "$root/scripts/install-node-tools.sh" "$out/node"
source "$root/scripts/display.sh"

jobs="$(nproc)"
with_display=(bash "$root/scripts/with-display.sh")
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# The jobs, each a function run in the background with its output in its stage's log.
optimised_build() {
    bash "$root/scripts/build.sh" "$out/release" -DCMAKE_BUILD_TYPE=Release -DTREFOILKNOTS_BENCH=ON \
        -DTREFOILKNOTS_NODE_PREFIX="$out/node"
}
# ctest_in TREE [COMMAND PREFIX...]: all tests of a build tree, their times kept in
# TREE/test-times.xml for the summary.
ctest_in() {
    local tree="$1"
    shift
    cd "$tree" && "$@" ctest --output-on-failure -j "$jobs" --output-junit "$tree/test-times.xml"
}
optimised_tests() {
    ctest_in "$out/release" "${with_display[@]}"
}
sanitizer_all() {
    bash "$root/scripts/sanitizer-build.sh" "$out/sanitize" "$out/node"
    ctest_in "$out/sanitize" "${with_display[@]}"
}
# The Windows jobs share one display (windows_display), for the Wine server that the build
# starts: it and the programs it starts stay bound to the display they started on.
windows_build() {
    bash "$root/scripts/wine-run.sh" "$out/windows/wine" --start-server
    bash "$root/scripts/build-windows.sh" -DTREFOILKNOTS_LINUX_BUILD="$out/release" \
        -DTREFOILKNOTS_NODE_PREFIX="$out/node"
}
windows_tests() {
    ctest_in "$out/windows"
}
web_all() {
    bash "$root/scripts/test-web.sh"
}

stages=(optimised sanitizer windows)
if [ -f "$root/scripts/test-web.sh" ]; then
    stages+=(web)
fi
declare -A stage_of=() job_of=() started=() ended=() status_of=()
running=0

# start JOB STAGE: runs the function JOB in the background, appending to STAGE's log.
start() {
    [ -n "${started[$2]:-}" ] || started[$2]="$EPOCHREALTIME"
    "$1" >>"$logs/$2.log" 2>&1 </dev/null &
    stage_of[$!]="$2"
    job_of[$!]="$1"
    running=$((running + 1))
}

# finish STAGE STATUS: the stage has ended; its log is printed whole.
finish() {
    ended[$1]="$EPOCHREALTIME"
    status_of[$1]="$2"
    echo "======== stage $1: $( [ "$2" -eq 0 ] && echo passed || echo "FAILED (status $2)") ========"
    cat "$logs/$1.log"
    echo "======== end of stage $1 ========"
}

for stage in "${stages[@]}"; do
    : >"$logs/$stage.log"
done
rm -f "$out"/{release,sanitize,windows}/test-times.xml
echo "Stages side by side: ${stages[*]} (each stage's log in $logs)"
display_start
windows_display="$DISPLAY"
unset DISPLAY
trap 'display_stop' EXIT

start optimised_build optimised
start sanitizer_all sanitizer
DISPLAY="$windows_display" start windows_build windows
if [ -f "$root/scripts/test-web.sh" ]; then
    start web_all web
fi

optimised_built="" windows_built="" windows_tests_started=""
while [ "$running" -gt 0 ]; do
    status=0
    done_pid=""
    wait -n -p done_pid || status=$?
    [ -n "${stage_of[$done_pid]:-}" ] || continue # the Windows stage's X server
    running=$((running - 1))
    stage="${stage_of[$done_pid]}"
    case "${job_of[$done_pid]}" in
    optimised_build)
        optimised_built="$status"
        if [ "$status" -eq 0 ]; then
            start optimised_tests optimised
        else
            finish optimised "$status"
        fi
        ;;
    windows_build)
        windows_built="$status"
        [ "$status" -eq 0 ] || finish windows "$status"
        ;;
    *)
        finish "$stage" "$status"
        ;;
    esac
    # The Windows tests hold the packed program against the optimised build's programs.
    if [ "$windows_built" = 0 ] && [ -n "$optimised_built" ] && [ -z "$windows_tests_started" ]
    then
        windows_tests_started=1
        if [ "$optimised_built" -eq 0 ]; then
            DISPLAY="$windows_display" start windows_tests windows
        else
            echo "The Windows tests need the optimised build, which failed." >>"$logs/windows.log"
            finish windows 1
        fi
    fi
done
bash "$root/scripts/wine-run.sh" "$out/windows/wine" --stop-server >/dev/null 2>&1 || true

# slowest JUNIT_FILE: the five longest tests of the CTest run that wrote the file.
slowest() {
    grep -o '<testcase name="[^"]*"[^>]* time="[^"]*"' "$1" |
        sed -E 's/<testcase name="([^"]*)".* time="([^"]*)"/\2 \1/' |
        sort -rn | head -n 5 | awk '{ printf "    %8.2f s  %s\n", $1, $2 }'
}

# The summary: each stage's wall time and slowest tests, from the times CTest recorded.
echo "======== summary ========"
failed=()
for stage in "${stages[@]}"; do
    printf '%-10s %-6s %6.1f s\n' "$stage" \
        "$( [ "${status_of[$stage]}" -eq 0 ] && echo passed || echo FAILED)" \
        "$(awk -v a="${started[$stage]}" -v b="${ended[$stage]}" 'BEGIN { print b - a }')"
    [ "${status_of[$stage]}" -eq 0 ] || failed+=("$stage")
    case "$stage" in
    optimised) tree="$out/release" ;;
    sanitizer) tree="$out/sanitize" ;;
    windows) tree="$out/windows" ;;
    *) tree="" ;;
    esac
    if [ -n "$tree" ] && [ -f "$tree/test-times.xml" ]; then
        slowest "$tree/test-times.xml"
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED stages: ${failed[*]}"
    exit 1
fi
echo "All stages passed."
