#!/usr/bin/env bash
# The panel's Export into a FIFO whose reader has it open and never reads, as a program that is
# stopped or busy elsewhere: the frame loop never waits for it. Each file the FIFO's buffer can
# hold goes in whole at once; the one that no longer fits beside them is refused with a message
# before any byte of it; all the while the scene answers keys. Then a typed name longer than a
# fixed field would hold, a path of over 600 bytes, is written whole.
source "$(dirname "$0")/lib.sh"

export_tab="1195 64"
file_field="1320 136"
export_button="1055 160"
result=470x40+1022+172

# type_name TEXT: the export file field's text replaced by TEXT.
type_name() {
    click $file_field
    # The panel takes each key's press and release in frames of their own, in order: Ctrl+A,
    # then the text, at most two frames a letter, then a few frames more.
    xdotool keydown ctrl keydown a keyup a keyup ctrl
    xdotool type --delay 15 "$1"
    frames $((2 * ${#1} + 6))
}

# expect_scene_answers WHAT: T shows or hides the torus over the left knot in the next frames.
expect_scene_answers() {
    shot before-key
    xdotool key --window "$wid" t
    shot after-key
    expect_changed before-key after-key "$left" "$1"
}

start_in_own_folder
show_panel_first
click $export_tab

# A plain export first: the bytes every other export must deliver.
click $export_button
shot plain
[ -s "$work/run/knot.obj" ] || fail "the plain export wrote no knot.obj: $(ls "$work/run")"
size="$(stat -c %s "$work/run/knot.obj")"

fifo="$work/run/stall.obj"
mkfifo "$fifo"
# The reader: this shell, which opens the FIFO (for reading and writing, so that the open itself
# does not wait) and never reads it until the end.
exec 3<>"$fifo"
type_name stall.obj

# As many files as the system lets a FIFO's buffer hold go in at once; the next is refused.
fitting=$(($(cat /proc/sys/fs/pipe-max-size) / size))
[ "$fitting" -ge 1 ] || fail "a FIFO's buffer cannot hold even one export of $size bytes"
for i in $(seq 1 "$fitting"); do
    shot before-export
    click $export_button
    shot exported
    expect_text_changed before-export exported "$result" "export $i into the FIFO shows its result"
    expect_scene_answers "after export $i into the FIFO the frames go on"
done
click $export_button
shot refused
expect_text_changed exported refused "$result" "the export that does not fit shows its refusal"
cp "$work/refused.png" "$work/refusal-shown.png"
expect_scene_answers "after the refused export the frames go on"

# What the reader finds: the files that fitted, each whole, and nothing of the refused one.
/usr/bin/python3 - "$work/fifo-bytes" <<'PY' 3<&3 || fail "could not drain the FIFO"
import fcntl, os, sys
fcntl.fcntl(3, fcntl.F_SETFL, fcntl.fcntl(3, fcntl.F_GETFL) | os.O_NONBLOCK)
with open(sys.argv[1], "wb") as out:
    while True:
        try:
            chunk = os.read(3, 1 << 16)
        except BlockingIOError:
            break
        out.write(chunk)
PY
exec 3>&-
for i in $(seq 1 "$fitting"); do cat "$work/run/knot.obj"; done >"$work/expected-bytes"
cmp -s "$work/fifo-bytes" "$work/expected-bytes" ||
    fail "the FIFO held $(stat -c %s "$work/fifo-bytes") bytes, want $fitting whole exports of $size"
echo "ok: the FIFO held $fitting whole exports and nothing of the refused one"

# A path of more than 600 bytes through five folders, written whole: its folders pasted from the
# clipboard (typed, a key a frame, they would take some 1200 frames), the file's name typed on
# after them, past the 600th byte.
long="$(printf 'folder%.0s' $(seq 1 20))"
folders="$long/$long/$long/$long/$long/"
path="${folders}long-name-knot.obj"
mkdir -p "$work/run/$folders"
# xclip keeps the selection, in the background, until it is taken over or the display ends.
printf %s "$folders" | xclip -selection clipboard >/dev/null 2>&1
click $file_field
xdotool keydown ctrl keydown a keyup a keyup ctrl
frames 4
xdotool keydown ctrl keydown v keyup v keyup ctrl
frames 4
# No letter twice in a row: the window library takes a release followed at once by a press of
# the same key for the keyboard's own repeat, and a run of one letter would reach the panel as
# one long press.
xdotool type --delay 15 "long-name-knot.obj"
frames 42
click $export_button
for _ in $(seq 600); do
    cmp -s "$work/run/$path" "$work/run/knot.obj" && break
    sleep 0.1
done
shot long-name
cmp -s "$work/run/$path" "$work/run/knot.obj" ||
    fail "the ${#path}-byte name was not written whole: $(find "$work/run" -name '*.obj')"
echo "ok: a name of ${#path} bytes, pasted and typed on, is taken whole"

"$PRESS_KEY" "$wid" Escape
wait_exit
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after Esc"
echo "ok: Esc ends the run cleanly"
