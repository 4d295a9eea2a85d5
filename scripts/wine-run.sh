#!/usr/bin/env bash
# wine-run.sh PREFIXES PROGRAM [ARGUMENT...]: runs a Windows program under Wine and exits with
# its status. The Windows build's CMake runs every program it runs (the grid image, CTest's
# tests) through this.
# wine-run.sh PREFIXES --start-server: starts the prefix's Wine server and Wine's own services,
# to stay until --stop-server, on the current DISPLAY.
# wine-run.sh PREFIXES --stop-server: ends them.
#
# The prefix is PREFIXES/NAME, NAME from WINE_PREFIX_NAME (default "shared"), made on first use
# (about 7 s) and kept from one run to the next. A Wine server, and the services and desktop
# that its first program starts, stay bound to the X display they started on: programs on
# another display at the same time need another prefix (the package test has its own). Mono and
# Gecko are never offered, and a program that crashes ends at once with a failure instead of
# waiting in the debugger.
#
# The server and the services outlive the program that started them and keep its output open,
# so that whoever reads it (CTest) waits for them to end: --start-server starts them with their
# output elsewhere, and a program started later neither waits for them nor holds them.
set -euo pipefail
prefixes="$(realpath -m "$1")" # Wine takes only a full path
shift
export WINEPREFIX="$prefixes/${WINE_PREFIX_NAME:-shared}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
# Wine's own start-up never reads what the program should read.
if [ ! -f "$WINEPREFIX/.ready" ]; then
    mkdir -p "$prefixes"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.ready" ]; then
            # A second try, once, for a start-up that a loaded machine broke.
            for attempt in 1 2; do
                rm -rf "$WINEPREFIX"
                if wineboot -i </dev/null >"$WINEPREFIX.boot.log" 2>&1 && wineserver -w; then
                    touch "$WINEPREFIX/.ready"
                    break
                fi
                echo "wine-run.sh: cannot make the Wine prefix $WINEPREFIX (try $attempt):" >&2
                cat "$WINEPREFIX.boot.log" >&2
                wineserver -k >/dev/null 2>&1 || true
                [ "$attempt" -lt 2 ] || exit 1
            done
        fi
    ) 9>"$WINEPREFIX.lock"
fi
case "${1:-}" in
--start-server)
    # Fails when the prefix's server runs already, which is as good; wineboot tells the rest.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    wine wineboot </dev/null >"$WINEPREFIX.start.log" 2>&1 || {
        echo "wine-run.sh: Wine's services do not start in $WINEPREFIX:" >&2
        cat "$WINEPREFIX.start.log" >&2
        exit 1
    }
    ;;
--stop-server)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
*)
    exec wine "$@"
    ;;
esac
