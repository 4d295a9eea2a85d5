#!/usr/bin/env bash
# install_test.sh BUILD WORK SOURCE CXX FLAGS: installs the build tree BUILD into a fresh prefix
# below WORK, checks what landed there, then builds the consumer project of SOURCE against it,
# once through the CMake package and once through pkg-config, and runs both. FLAGS go to every
# compile and link (the sanitizer build's instrumentation has to reach the consumer too).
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
for file in bin/knots bin/meshgen include/trefoilknots/geometry/TrefoilKnot.h \
    include/trefoilknots/math/Matrix4.h include/trefoilknots/text/Tokenizer.h \
    include/trefoilknots/image/Png.h include/trefoilknots/files/SafeFileWriter.h lib/cmake/TrefoilKnots/TrefoilKnotsConfig.cmake; do
    [ -e "$prefix/$file" ] || fail "$file was not installed"
done
# The OpenGL parts stay behind.
for file in include/trefoilknots/text/BitmapFont.h include/trefoilknots/geometry/legacy; do
    [ ! -e "$prefix/$file" ] || fail "$file was installed"
done
"$prefix/bin/meshgen" knot -o "$work/knot.stl" > /dev/null || fail "the installed meshgen"

echo "== through find_package =="
cmake -S "$source" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    > "$work/consumer.configure.log" || { cat "$work/consumer.configure.log"; fail "configure"; }
cmake --build "$work/consumer" || fail "the consumer's build"
"$work/consumer/knot_user" "$work" || fail "the consumer's run"

echo "== through pkg-config =="
# The installed tree is moved first: the .pc files find their prefix from where they lie.
mv "$prefix" "$work/moved"
export PKG_CONFIG_PATH="$work/moved/lib/pkgconfig"
modules="trefoilknots-geometry trefoilknots-image trefoilknots-text"
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++20 $flags "$source/main.cpp" -o "$work/pc_user" $(pkg-config --cflags --libs $modules) ||
    fail "the build with pkg-config"
"$work/pc_user" "$work" || fail "the pkg-config build's run"
