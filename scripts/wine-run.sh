#!/usr/bin/env bash
# wine-run.sh PREFIXES PROGRAM [ARGUMENT...]: runs a Windows program under Wine and exits with
# its status. The Windows build's CMake runs every program it runs (the grid image, CTest's
# tests) through this.
#
# A wineserver stays bound to the X display it started on, so each display gets a prefix of its
# own, PREFIXES/DISPLAY, made on first use (about 7 s) and kept. Programs running at the same
# time on one display share its prefix and server. Mono and Gecko are never offered, and a
# program that crashes ends at once with a failure instead of waiting in the debugger.
set -euo pipefail
prefixes="$1"
shift
display="${DISPLAY:-none}"
display="${display//[^A-Za-z0-9.]/_}"
export WINEPREFIX="$prefixes/$display"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
# Wine's own start-up never reads what the program should read.
if [ ! -f "$WINEPREFIX/.ready" ]; then
    mkdir -p "$prefixes"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.ready" ]; then
            rm -rf "$WINEPREFIX"
            wineboot -i </dev/null >/dev/null 2>&1
            wineserver -w
            touch "$WINEPREFIX/.ready"
        fi
    ) 9>"$prefixes/.lock-$display"
fi
exec wine "$@"
