#!/usr/bin/env bash
# with-display.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGUMENT...]: runs COMMAND with DISPLAY
# naming an X server of its own (scripts/display.sh), which ends with it; exits with COMMAND's
# status.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/display.sh"
screen=""
if [ "${1:-}" = --screen ]; then
    screen="$2"
    shift 2
fi
display_start $screen
trap display_stop EXIT
status=0
"$@" || status=$?
exit "$status"
