#!/usr/bin/env bash
# Things that are not image files in the grid image's place: the program must not block on them
# or read them without end. Each is reported as a missing texture, the program runs on and ends
# normally, and it uses no more memory than a normal run.
source "$(dirname "$0")/lib.sh"

# run_in DIR TEXTURE_LINE [NORMAL_KIB]: runs the program in DIR for the same time each run,
# checks the texture line, that it is still running, Esc, status 0 and the last line; sets rss
# to its peak resident set in KiB, read just before Esc, and holds it to NORMAL_KIB if given.
run_in() {
    start_program "$1"
    wait_until_ready
    grep -qx "$2" "$work/log" || fail "$1: no line /$2/"
    frames 10
    kill -0 "$pid" 2>/dev/null || fail "$1: the program stopped"
    expect_rss_near "${3:-}" "$1"
    "$PRESS_KEY" "$wid" Escape
    wait_exit
    [ "$exit_status" -eq 0 ] || fail "$1: exit status $exit_status"
    [ "$(tail -n 1 "$work/log")" = "Terminate program" ] || fail "$1: last line"
}

run_in "$GRID_DIR" 'Loaded a texture: ID=[0-9]*'
normal="$rss"
echo "normal run: peak RSS $normal KiB"

setup_fifo() { mkfifo "$1"; }
setup_zero_device() { ln -s /dev/zero "$1"; }
setup_folder() { mkdir "$1"; }

for what in fifo zero_device folder; do
    dir="$work/$what"
    mkdir -p "$dir"
    "setup_$what" "$dir/grid4096x512.png"
    run_in "$dir" '\[ERROR\] Failed to load a texture' "$normal"
    echo "ok: $what as the grid image is reported and the program runs on (peak RSS $rss KiB)"
done

# write_png FILE WIDTH HEIGHT ZTXT_COUNT: a valid grey PNG of the size, with ZTXT_COUNT zTXt
# chunks that each inflate to 16 MiB (about 16 KiB apiece in the file).
write_png() {
    python3 - "$@" <<'PY'
import struct, sys, zlib
name, width, height, bombs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + bytes([128]) * width for _ in range(height))
text = chunk(b"zTXt", b"k\0\0" + zlib.compress(bytes(16 << 20), 9)) if bombs else b""
with open(name, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + text * bombs + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
}

# A valid image twice as wide as the largest texture llvmpipe takes is a failure, not a
# texture that samples as black.
dir="$work/too_wide"
mkdir -p "$dir"
write_png "$dir/grid4096x512.png" 32768 2 0
run_in "$dir" '\[ERROR\] Failed to load a texture' "$normal"
echo "ok: a 32768 x 2 grid image is reported and the program runs on"

# Text chunks that would inflate to a gigabyte cost nothing: the image loads, in normal memory.
dir="$work/text_bomb"
mkdir -p "$dir"
write_png "$dir/grid4096x512.png" 64 64 64
run_in "$dir" 'Loaded a texture: ID=[0-9]*' "$normal"
echo "ok: 64 zTXt chunks of 16 MiB each cost nothing (peak RSS $rss KiB)"
