# What the Windows package holds besides the programs' behaviour, for package.sh (which defines
# fail, work and ZIP): licences, icons, version information, manifests, stripped programs with
# their symbols beside the zip, and a README that answers what a user asks.

# check_package_contents DIR: DIR is the unpacked trefoilknots folder.
check_package_contents() {
    local dir="$1" name file words
    # Each licence, with its holder's name: an empty or another library's file fails.
    for file in "LICENSE.txt:MIT License" "licenses/LiberationMono-OFL.txt:SIL OPEN FONT LICENSE" \
        "licenses/GLFW.txt:Camilla L" "licenses/LodePNG.txt:Lode Vandevenne" \
        "licenses/libdeflate.txt:Eric Biggers" "licenses/DearImGui.txt:Omar Cornut" \
        "licenses/MinGW-w64.txt:winpthreads"; do
        grep -qi "${file#*:}" "$dir/${file%%:*}" 2>/dev/null || fail "no licence ${file%%:*}"
    done
    echo "ok: our licence and those of the font, GLFW, LodePNG, libdeflate, Dear ImGui, MinGW-w64"

    for name in knots meshgen; do
        file="$dir/$name.exe"
        # The icon our tool draws, in every size Windows asks for, as RGBA.
        wrestool -x --type=14 -o "$work/$name.ico" "$file" 2>/dev/null || fail "$name.exe has no icon"
        icotool -l "$work/$name.ico" | grep -o 'width=[0-9]* --height=[0-9]* --bit-depth=32' |
            sort >"$work/sizes"
        printf 'width=%s --height=%s --bit-depth=32\n' 128 128 16 16 24 24 256 256 32 32 48 48 \
            64 64 | sort >"$work/want-sizes"
        cmp -s "$work/sizes" "$work/want-sizes" || fail "$name.exe's icon sizes: $(cat "$work/sizes")"
        # Version information, as Explorer's Details tab reads it.
        words="$(wrestool -x --raw --type=16 "$file" | strings -el)"
        for want in "ProductName" "Trefoil knots" "FileVersion" "$VERSION" "OriginalFilename" \
            "$name.exe" "LegalCopyright"; do
            grep -qxF -- "$want" <<<"$words" || fail "$name.exe's version information lacks '$want'"
        done
        # UTF-8 and long paths.
        words="$(wrestool -x --raw --type=24 "$file")"
        grep -q '<activeCodePage [^>]*>UTF-8</activeCodePage>' <<<"$words" &&
            grep -q '<longPathAware [^>]*>true</longPathAware>' <<<"$words" ||
            fail "$name.exe's manifest: $words"
        # Stripped, with a debug link to symbols in the zip beside this one whose checksum fits.
        ! x86_64-w64-mingw32-objdump -h "$file" | grep -q ' \.debug_' || fail "$name.exe has debug sections"
        unzip -o -q "${ZIP%.zip}-symbols.zip" "$name.exe.debug" -d "$work" ||
            fail "no $name.exe.debug in the symbols zip"
        x86_64-w64-mingw32-objdump -h "$work/$name.exe.debug" | grep -q ' \.debug_info ' ||
            fail "$name.exe.debug holds no debugging information"
        x86_64-w64-mingw32-objcopy --dump-section ".gnu_debuglink=$work/link" "$file" ||
            fail "$name.exe has no debug link"
        python3 - "$work/link" "$work/$name.exe.debug" "$name.exe.debug" <<'PY' || fail "$name.exe's debug link"
import sys, zlib
link = open(sys.argv[1], "rb").read()
name, crc = link[:link.index(b"\0")], int.from_bytes(link[-4:], "little")
if name.decode() != sys.argv[3] or crc != zlib.crc32(open(sys.argv[2], "rb").read()):
    sys.exit("names %r, checksum %08x" % (name, crc))
PY
    done
    echo "ok: both programs carry the icon, version $VERSION, a UTF-8 and long-path manifest, no debug sections, and link their symbols"

    for words in "F12" "knots-001.png" "Export" "parameter panel" "When the window does not open" \
        "OpenGL 3.3" "licenses"; do
        grep -qF "$words" "$dir/README.txt" || fail "README.txt says nothing of '$words'"
    done
    echo "ok: README.txt covers F12, the export, the panel, a window that does not open, the licences"
}
