#!/usr/bin/env bash
# install_test.sh BUILD WORK SOURCE CXX FLAGS: installs the build tree BUILD into a fresh prefix
# below WORK, checks what landed there and what did not, moves the prefix, then builds the
# consumer project of SOURCE/consumer against the moved tree, once through the CMake package
# and once through pkg-config, and runs both; and asks the package for components the way users
# do (SOURCE/components). FLAGS go to every compile and link (the sanitizer build's
# instrumentation has to reach the consumer too).
set -euo pipefail
build="$1" work="$2" source="$3" cxx="$4" flags="$5"
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
fail() {
    echo "FAIL: $*"
    exit 1
}

cmake --install "$build" --prefix "$prefix" > "$work/install.log"
for file in bin/knots bin/meshgen share/trefoilknots/grid4096x512.png \
    share/doc/trefoilknots/LICENSE share/doc/trefoilknots/LiberationMono-LICENSE.txt \
    lib/cmake/TrefoilKnots/TrefoilKnotsConfig.cmake; do
    [ -e "$prefix/$file" ] || fail "$file was not installed"
done
[ -e "$prefix/include/trefoilknots/version.h" ] || fail "version.h was not installed"
[ -e "$prefix/lib/pkgconfig/trefoilknots.pc" ] || fail "trefoilknots.pc was not installed"
for lib in math geometry text image files meshwriters; do
    [ -e "$prefix/lib/libtrefoilknots-$lib.a" ] || fail "the $lib library was not installed"
    [ -e "$prefix/lib/pkgconfig/trefoilknots-$lib.pc" ] || fail "trefoilknots-$lib.pc was not installed"
done
for header in math/Matrix4.h geometry/TrefoilKnot.h geometry/MeshView.h text/Tokenizer.h \
    text/FontDescriptor.h text/BuiltInFont.h image/Png.h files/SafeFileWriter.h \
    files/FileResult.h files/FileDescriptor.h files/RegularFileReader.h \
    meshwriters/StlEncoder.h meshwriters/GlbEncoder.h; do
    [ -e "$prefix/include/trefoilknots/$header" ] || fail "$header was not installed"
done
grep -q "MIT License" "$prefix/share/doc/trefoilknots/LICENSE" || fail "the project's licence"
grep -q "SIL Open Font License" "$prefix/share/doc/trefoilknots/LiberationMono-LICENSE.txt" ||
    fail "the font's licence notice"
# The OpenGL parts stay behind, and so do the sanitizer build's own LodePNG and libdeflate.
for file in include/trefoilknots/text/BitmapFont.h include/trefoilknots/geometry/legacy; do
    [ ! -e "$prefix/$file" ] || fail "$file was installed"
done
unexpected="$(find "$prefix/lib" -maxdepth 1 -type f ! -name 'libtrefoilknots-*.a')"
[ -z "$unexpected" ] || fail "libraries not our own were installed: $unexpected"
! grep -rl -E 'lodepng_source|deflate_source' "$prefix/lib/cmake" || fail "the package names the build tree's copies"
# No installed header declares a draw or includes an OpenGL header.
! grep -rn -E '\<draw[A-Za-z]*\(|<(GL|glad|GLFW)/' "$prefix/include" || fail "OpenGL in the installed headers"
"$prefix/bin/meshgen" knot -o "$work/knot.stl" > /dev/null || fail "the installed meshgen"

# Everything below runs from a moved tree: the package files find their prefix from their place.
moved="$work/moved"
mv "$prefix" "$moved"

echo "== through find_package, with components =="
cmake -S "$source/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$moved" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
    > "$work/consumer.configure.log" || { cat "$work/consumer.configure.log"; fail "configure"; }
cmake --build "$work/consumer" > "$work/consumer.build.log" 2>&1 ||
    { cat "$work/consumer.build.log"; fail "the consumer's build"; }
mkdir -p "$work/run-cmake"
"$work/consumer/knot_user" "$work/run-cmake" || fail "the consumer's run"

for mode in geometry optional; do
    cmake -S "$source/components" -B "$work/components-$mode" -DCMAKE_PREFIX_PATH="$moved" \
        -DMODE="$mode" > "$work/components-$mode.log" 2>&1 ||
        { cat "$work/components-$mode.log"; fail "COMPONENTS, $mode"; }
done
if cmake -S "$source/components" -B "$work/components-unknown" -DCMAKE_PREFIX_PATH="$moved" \
    -DMODE=unknown > "$work/components-unknown.log" 2>&1; then
    fail "an unknown component was accepted"
fi
grep -q 'TrefoilKnots has no component "nosuch"' "$work/components-unknown.log" ||
    { cat "$work/components-unknown.log"; fail "no clear message for an unknown component"; }
echo "ok: components"

echo "== through pkg-config, as C++17 =="
export PKG_CONFIG_PATH="$moved/lib/pkgconfig"
# The umbrella module names every library.
modules="trefoilknots"
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++17 $flags -shared -fPIC "$source/consumer/Checks.cpp" -o "$work/libpc_checks.so" \
    $(pkg-config --cflags --libs $modules) || fail "the shared library with pkg-config"
# shellcheck disable=SC2086
"$cxx" -std=c++17 $flags "$source/consumer/main.cpp" -o "$work/pc_user" \
    -L"$work" -lpc_checks -Wl,-rpath,"$work" || fail "the program with pkg-config"
mkdir -p "$work/run-pkgconfig"
"$work/pc_user" "$work/run-pkgconfig" || fail "the pkg-config build's run"
