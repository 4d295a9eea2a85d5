#!/usr/bin/env bash
# Hostile surroundings at start-up: closed standard descriptors, a log reader that goes away.
# In each the program opens its window, draws, keeps its memory use, and Esc ends it with
# status 0; where its log can be seen, the log is the whole log.
source "$(dirname "$0")/lib.sh"

# NAME | STDIN | STDOUT | STDERR | LOG
#   STDIN, STDERR: open or closed.
#   STDOUT: file (the log is kept), closed, no-reader (a pipe whose reader has already gone),
#           head10 (a pipe whose reader takes the first 10 bytes and exits).
#   LOG: what the log must be where it can be seen, checked by check_log.
# The first row is the normal run whose peak memory use the others are held to.
rows=(
    "normal run|open|file|open|complete"
    "closed stdout|open|closed|open|-"
    "closed stdin and stderr|closed|file|closed|complete"
    "all three closed|closed|closed|closed|-"
    "pipe without a reader|open|no-reader|open|-"
    "reader that leaves after 10 bytes|open|head10|open|first-10-bytes"
)

# launch STDIN STDOUT STDERR: starts the program in the grid image's folder with its standard
# descriptors set up as the row says, and sets pid to the program's own process.
launch() {
    local in="$1" out="$2" err="$3"
    rm -f "$work/log" "$work/stderr" "$work/pipe"
    : >"$work/log"
    (
        cd "$GRID_DIR"
        if [ "$in" = closed ]; then exec 0<&-; fi
        if [ "$err" = closed ]; then exec 2>&-; else exec 2>"$work/stderr"; fi
        case "$out" in
        file) exec >"$work/log" ;;
        closed) exec >&- ;;
        no-reader)
            # Opened for reading and writing first, so that opening the writing end does not
            # wait for a reader; then the only reader is closed before the program starts.
            mkfifo "$work/pipe"
            exec 3<>"$work/pipe"
            exec >"$work/pipe"
            exec 3<&-
            ;;
        head10) exec > >(exec head -c 10 >"$work/log") ;;
        *) echo "unknown stdout kind $out" >&2 && exit 99 ;;
        esac
        exec "$PROGRAM"
    ) &
    pid=$!
}

# check_log KIND: the log as a row expects it, once the program has ended.
check_log() {
    case "$1" in
    -) ;;
    complete)
        head -n 1 "$work/log" | grep -qx '===== TrefoilKnot =====' || fail "$name: first line"
        grep -qE '^Loaded a texture: ID=[1-9][0-9]*$' "$work/log" || fail "$name: no texture line"
        ! grep -q '^\[ERROR\]' "$work/log" || fail "$name: error lines in the log"
        [ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "$name: last line"
        [ "$(wc -l <"$work/log")" -eq 20 ] || fail "$name: the log has $(wc -l <"$work/log") lines"
        ;;
    first-10-bytes)
        [ "$(cat "$work/log")" = "===== Tref" ] || fail "$name: the reader got '$(cat "$work/log")'"
        ;;
    *) fail "unknown log kind $1" ;;
    esac
}

baseline_rss=""
for row in "${rows[@]}"; do
    IFS='|' read -r name in out err log <<<"$row"
    echo "row: $name"
    launch "$in" "$out" "$err"
    wait_until_drawn
    frames 10 # frames after the first, as a normal run draws them
    kill -0 "$pid" 2>/dev/null || fail "$name: the program stopped"
    expect_rss_near "$baseline_rss" "$name"
    baseline_rss="${baseline_rss:-$rss}"
    "$PRESS_KEY" "$wid" Escape
    wait_exit
    [ "$exit_status" -eq 0 ] || fail "$name: exit status $exit_status after Esc"
    check_log "$log"
    echo "ok: $name (peak RSS $rss KiB)"
done
