# Sourced: an X server of one's own for GL tests and end-to-end runs, Xvfb with a 1920 x 1080
# screen at depth 24 (depth 8 has no GLX; a smaller screen clamps the 1500-wide window under
# Wine). Xvfb picks a free display number itself (-displayfd), so that any number of them can
# start at the same time, unlike `xvfb-run -a`, whose choice races with another's. No pointer
# is drawn: window pictures never hold one, and its moves would count as drawing into the
# window for tools/xevents/frame_grab.

# display_start [SCREEN]: starts the server with one screen of SCREEN (WIDTHxHEIGHTxDEPTH,
# 1920x1080x24 by default), sets DISPLAY (exported) and display_pid once it accepts connections;
# fails after 30 s.
display_start() {
    local number="" screen="${1:-1920x1080x24}"
    coproc display_server {
        exec Xvfb -displayfd 1 -screen 0 "$screen" -noreset -nolisten tcp -nocursor 2>/dev/null
    }
    display_pid="$display_server_PID"
    # The number is written once the server is ready for clients.
    read -r -t 30 number <&"${display_server[0]}" || true
    if [ -z "$number" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$number"
}

# display_stop: ends the server display_start started.
display_stop() {
    if [ -n "${display_pid:-}" ]; then
        kill "$display_pid" 2>/dev/null || true
        wait "$display_pid" 2>/dev/null || true
        display_pid=""
    fi
}
