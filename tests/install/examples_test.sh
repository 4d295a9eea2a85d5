#!/usr/bin/env bash
# examples_test.sh BUILD WORK EXAMPLES CXX FLAGS: installs the build tree BUILD into a prefix
# below WORK and builds the examples folder EXAMPLES against it as a user would, then runs each
# program and checks what it wrote. FLAGS go to every compile and link.
set -euo pipefail
build="$1" work="$2" examples="$3" cxx="$4" flags="$5"
rm -rf "$work"
mkdir -p "$work/out"
prefix="$work/prefix"
fail() {
    echo "FAIL: $*"
    exit 1
}
cmake --install "$build" --prefix "$prefix" > "$work/install.log"
cmake -S "$examples" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "the examples' configure"; }
cmake --build "$work/build" > "$work/build.log" 2>&1 ||
    { cat "$work/build.log"; fail "the examples' build"; }

"$work/build/knot_to_files" "$work/out" > "$work/knot.log" || fail "knot_to_files"
# 360 sectors x 24 sides, two triangles a quad.
stl_size=$((84 + 50 * 2 * 360 * 24))
[ "$(stat -c %s "$work/out/trefoil.stl")" -eq "$stl_size" ] || fail "the example's STL size"
grep -q "binary STL written by knot_to_files example" "$work/out/trefoil.stl" ||
    fail "the example's generator in the STL"
[ "$(head -c 4 "$work/out/trefoil.glb")" = glTF ] || fail "the example's GLB"
grep -q "wrote $work/out/trefoil.glb: 17280 triangles" "$work/knot.log" || fail "knot_to_files' report"

"$work/build/png_round_trip" "$work/out" > "$work/png.log" || fail "png_round_trip"
[ "$(head -c 8 "$work/out/gradient.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "the example's PNG signature"

"$work/build/measure_text" > "$work/text.log" || fail "measure_text"
grep -q '"Trefoil knots": 130 pixels wide, 260 at twice the size' "$work/text.log" ||
    { cat "$work/text.log"; fail "measure_text's widths"; }

"$work/build/library_version" > "$work/version.log" || fail "library_version"
version="$(sed -n 's/^#define TREFOILKNOTS_VERSION_STRING "\(.*\)"$/\1/p' "$prefix/include/trefoilknots/version.h")"
[ "$(cat "$work/version.log")" = "trefoilknots $version" ] || fail "library_version's version"
echo "ok: the four examples build against the installed package and run"
