#!/usr/bin/env bash
# full_drive.sh MESHGEN [RUNNER...]: meshgen (run through RUNNER, such as Wine, when given) on a
# drive of 1 MB that cannot hold the new file: a file with one name is replaced whole or not at
# all, and one with two names is written in place only once its whole size is allocated, so in
# both the old bytes stay under every name, meshgen says "No space left on device" with status
# 1, and nothing is left beside them. The drive is a tmpfs of its own, mounted for the test:
# needs root, as the test command runs.
set -euo pipefail
meshgen="$1"
shift
runner=("$@")
if [ "$(id -u)" -ne 0 ]; then
    echo "FAIL: mounting the small drive needs root" >&2
    exit 1
fi
work="$(mktemp -d)"
drive="$work/drive"
mkdir "$drive"
cleanup() {
    umount "$drive" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mount -t tmpfs -o size=1m tmpfs "$drive"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

head -c 300000 /dev/zero | tr '\0' 'o' >"$work/old-bytes"
# A knot's STL of about 1.3 MB: more than the drive holds beside the old file.
mesh=(knot --sectors 720 --sides 18)
for names in "one name" "two names"; do
    rm -f "$drive"/*
    cp "$work/old-bytes" "$drive/old.stl"
    expected=(old.stl)
    if [ "$names" = "two names" ]; then
        ln "$drive/old.stl" "$drive/twin.stl"
        expected+=(twin.stl)
    fi
    status=0
    "${runner[@]}" "$meshgen" "${mesh[@]}" -o "$drive/old.stl" >"$work/out" 2>"$work/err" ||
        status=$?
    message="$(tr -d '\r' <"$work/err")"
    [ "$status" -eq 1 ] || fail "$names: exit status $status, want 1"
    [[ "$message" == "meshgen: cannot write '$drive/old.stl': No space left on device" ]] ||
        fail "$names: said '$message'"
    for name in "${expected[@]}"; do
        cmp -s "$drive/$name" "$work/old-bytes" ||
            fail "$names: $name no longer holds its old bytes ($(stat -c %s "$drive/$name") bytes)"
    done
    left="$(cd "$drive" && ls -A | tr '\n' ' ')"
    [ "$left" = "${expected[*]} " ] || fail "$names: the drive holds $left"
    [ "$failures" -ne 0 ] || echo "ok: a file with $names keeps its old bytes on a full drive"
done
[ "$failures" -eq 0 ]
