# Steps of the Windows end-to-end scripts, which source it after app/e2e/lib.sh.

# start_knots_exe DIR PROGRAM: starts PROGRAM (knots.exe) under Wine in DIR, its log in
# $work/log as Linux tools read it (Windows ends its lines with CR LF), and waits until its
# callbacks are installed (the texture line follows them) and its window is shown: sets pid and
# wid.
start_knots_exe() {
    : >"$work/log"
    (cd "$1" && exec "$WINE_RUN" "$WINE_PREFIXES" "$2") \
        > >(stdbuf -oL tr -d '\r' >"$work/log") 2>"$work/stderr" &
    pid=$!
    # The first run on a new prefix starts Wine's own services as well.
    wait_for_log '^(Loaded a texture: ID=[0-9]+|\[ERROR\] Failed to load a texture)$' 90
    local deadline=$((SECONDS + 20))
    until wid="$(xdotool search --onlyvisible --name 'knots\.exe$' 2>/dev/null | head -n 1)" &&
        [ -n "$wid" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "no window of knots.exe"
        sleep 0.2
    done
}
