#!/usr/bin/env bash
# deb_test.sh SOURCE BUILD WORK: the Debian package of the built tree, as a Debian user meets it:
# lintian finds no error (scripts/pack-deb.sh checks that), the package names the libraries it
# needs, and unpacked into a scratch root it holds a valid desktop entry, the icon in the sizes
# desktops look for and a valid AppStream description where desktops look; the installed
# knots, started from elsewhere, reads the grid image installed with it, shows a window of the
# class its desktop entry names and ends on Esc; the installed meshgen writes a mesh.
# Needs CLOSE_WINDOW, PRESS_KEY, FRAME_GRAB and a display, like the end-to-end tests.
source_dir="$1" build="$2" deb_work="$3"
source "$(dirname "$0")/../app/e2e/lib.sh"

rm -rf "$deb_work"
mkdir -p "$deb_work"
deb="$(bash "$source_dir/scripts/pack-deb.sh" "$build" "$deb_work" 2>"$deb_work/lintian.log" | tail -n 1)" ||
    fail "pack-deb.sh: $(cat "$deb_work/lintian.log")"
grep -q '^E: ' "$deb_work/lintian.log" && fail "lintian: $(grep '^E: ' "$deb_work/lintian.log")"
echo "ok: $(basename "$deb") built, lintian finds no error"

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libglfw3 liblodepng0 libdeflate0 libstdc++6; do
    [[ ", $depends" == *", $library "* ]] || fail "Depends lacks $library: $depends"
done
echo "ok: it depends on the libraries the programs link"

root="$deb_work/root"
dpkg-deb -x "$deb" "$root"
id=org.trefoilknots.Knots
entry="$root/usr/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$deb_work/appstream.log" ||
    fail "appstreamcli validate: $(cat "$deb_work/appstream.log")"
grep -qx "Exec=knots" "$entry" && [ -x "$root/usr/bin/knots" ] || fail "the entry's Exec is not the program"
grep -qx "Icon=$id" "$entry" || fail "the entry's icon is not $id"
for size in 16 24 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ "$(identify -format '%wx%h %[channels]' "$icon" 2>/dev/null)" = "${size}x${size} srgba" ] ||
        fail "no ${size}x${size} RGBA icon: $(identify "$icon" 2>&1)"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the AppStream description launches no entry"
echo "ok: desktop entry, icons in 7 sizes and AppStream description, valid, where desktops look"
for page in knots meshgen; do
    man -l "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME" ||
        fail "no manual page for $page"
done
echo "ok: manual pages for both programs"

# The installed program from the scratch root, started in an empty folder, as a menu starts it:
# by its name.
PROGRAM="$root/usr/bin/knots"
mkdir -p "$work/empty"
start_program "$work/empty" knots
wait_until_ready
grep -qE '^Loaded a texture: ID=[1-9][0-9]*$' "$work/log" || fail "no grid image from the package"
class="$(xprop -id "$wid" WM_CLASS)"
[ "$class" = 'WM_CLASS(STRING) = "knots", "knots"' ] || fail "window class: $class"
grep -qx "StartupWMClass=knots" "$entry" || fail "the entry does not name the window's class"
"$PRESS_KEY" "$wid" Escape
wait_exit
[ "$exit_status" -eq 0 ] && [ "$(tail -n 1 "$work/log")" = "Terminate program" ] ||
    fail "exit status $exit_status, last line $(tail -n 1 "$work/log")"
echo "ok: the installed knots reads the installed grid image, shows its window, ends on Esc"

"$root/usr/bin/meshgen" torus -o "$work/torus.stl" >/dev/null || fail "the installed meshgen"
[ -s "$work/torus.stl" ] || fail "the installed meshgen wrote nothing"
echo "ok: the installed meshgen writes a mesh"
