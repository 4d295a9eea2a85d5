#!/usr/bin/env bash
# variants_test.sh MODE SOURCE WORK CXX: the project built the other ways programmers use a
# library, each in a fresh build below WORK, configured from SOURCE with the compiler CXX:
#   cpu-only     the six CPU libraries and their tests, with GL, GLFW, glad, ImGui and X11 made
#                unfindable (their packages disabled, glad and their pkg-config modules hidden
#                from the PATH); then the libraries alone with GoogleTest disabled too
#   shared       BUILD_SHARED_LIBS=ON: .so files with SONAME and version, only the marked
#                interface exported, a consumer built against the installed tree and run
#   debug-release  Debug and Release installed into one prefix side by side, each .pc and the
#                CMake package naming its own libraries
#   subproject   add_subdirectory from a parent with its own `image` target and GLFW code
set -euo pipefail
mode="$1" source="$2" work="$3" cxx="$4"
rm -rf "$work"
mkdir -p "$work"
jobs=4
fail() {
    echo "FAIL ($mode): $*"
    exit 1
}
# configure NAME [options...]: configures SOURCE into WORK/NAME, output in NAME.log.
configure() {
    local name="$1"
    shift
    cmake -S "$source" -B "$work/$name" -DCMAKE_CXX_COMPILER="$cxx" "$@" \
        > "$work/$name.log" 2>&1 || { cat "$work/$name.log"; fail "configure $name"; }
}
build() {
    cmake --build "$work/$1" --parallel "$jobs" > "$work/$1.build.log" 2>&1 ||
        { tail -40 "$work/$1.build.log"; fail "build $1"; }
}
libraries_only=(-DTREFOILKNOTS_BUILD_PROGRAM=OFF -DTREFOILKNOTS_BUILD_TOOLS=OFF
    -DTREFOILKNOTS_BUILD_TESTS=OFF -DTREFOILKNOTS_BENCH=OFF)
# Where the optimisation does not matter, a build type without flags of its own (no -O): the
# test command then spends its time on what is tried, not on the optimiser.
unoptimised=(-DCMAKE_BUILD_TYPE=Check)

case "$mode" in
cpu-only)
    # What a machine without the GL packages has: their CMake packages, the glad generator and
    # their pkg-config modules are not there.
    hidden="$work/hidden-bin"
    mkdir -p "$hidden"
    printf '#!/bin/sh\necho "glad is not installed" >&2\nexit 127\n' > "$hidden/glad"
    cat > "$hidden/pkg-config" << 'WRAPPER'
#!/bin/sh
for argument in "$@"; do
    case "$argument" in imgui* | glfw* | gl | glx | egl | opengl | x11* | xi | xrandr*) exit 1 ;; esac
done
exec /usr/bin/pkg-config "$@"
WRAPPER
    chmod +x "$hidden/glad" "$hidden/pkg-config"
    export PATH="$hidden:$PATH"
    unfindable=(-DCMAKE_DISABLE_FIND_PACKAGE_glfw3=ON -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=ON
        -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON -DCMAKE_DISABLE_FIND_PACKAGE_Freetype=ON)
    # As a whole project would be configured without the program: with the GL packages
    # missing, asking for the program must fail, so that the test shows they really are.
    if cmake -S "$source" -B "$work/with-program" "${unfindable[@]}" \
        -DTREFOILKNOTS_BENCH=OFF > "$work/with-program.log" 2>&1; then
        fail "the program configured without GLFW and OpenGL: they were not hidden"
    fi
    # The tests bind sockets, whose names may not be long: a short folder of its own.
    short="$(mktemp -d /tmp/trefoilknots-cpu.XXXXXX)"
    # Some file tests write as another user, who must reach their folders.
    chmod 755 "$short"
    trap 'rm -rf "$short"' EXIT
    ln -s "$short" "$work/cpu"
    configure cpu "${unfindable[@]}" "${unoptimised[@]}" -DTREFOILKNOTS_BUILD_PROGRAM=OFF \
        -DTREFOILKNOTS_BUILD_TOOLS=OFF -DTREFOILKNOTS_BENCH=OFF
    build cpu
    for lib in math geometry files image meshwriters text; do
        [ -e "$work/cpu/$lib/libtrefoilknots-$lib.a" ] || fail "the $lib library was not built"
    done
    [ ! -e "$work/cpu/glad" ] || fail "glad was generated"
    (cd "$short" && ctest --output-on-failure -j "$jobs" > "$work/cpu.ctest.log" 2>&1) ||
        { cat "$work/cpu.ctest.log"; fail "the CPU tests"; }
    grep -q "100% tests passed" "$work/cpu.ctest.log" || fail "no CPU tests ran"
    for test in math_test geometry_test files_test png_test meshwriters_test text_test; do
        grep -q " $test " "$work/cpu.ctest.log" || fail "$test did not run"
    done
    # The libraries alone need no GoogleTest either.
    configure libraries "${unfindable[@]}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON "${libraries_only[@]}"
    echo "ok: the CPU libraries and their tests build and pass without GL, GLFW, ImGui or X11"
    ;;
shared)
    configure shared -DBUILD_SHARED_LIBS=ON "${unoptimised[@]}" "${libraries_only[@]}"
    build shared
    prefix="$work/prefix"
    cmake --install "$work/shared" --prefix "$prefix" --component libraries > "$work/install.log"
    major="$(sed -n 's/^#define TREFOILKNOTS_VERSION_MAJOR //p' "$prefix/include/trefoilknots/version.h")"
    version="$(sed -n 's/^#define TREFOILKNOTS_VERSION_STRING "\(.*\)"$/\1/p' "$prefix/include/trefoilknots/version.h")"
    for lib in math geometry files image meshwriters text; do
        so="$prefix/lib/libtrefoilknots-$lib.so"
        [ -L "$so" ] && [ -L "$so.$major" ] && [ -f "$so.$version" ] || fail "the $lib library's files"
        readelf -d "$so.$version" | grep -q "SONAME.*\[libtrefoilknots-$lib.so.$major\]" ||
            fail "the $lib library's SONAME"
        [ ! -e "$prefix/lib/libtrefoilknots-$lib.a" ] || fail "a static $lib library beside the shared one"
    done
    # Only the marked interface: public classes and functions, none of the helpers inside.
    exported="$(nm -DC --defined-only "$prefix"/lib/libtrefoilknots-*.so."$version")"
    for wanted in 'trefoil::Matrix4::rotateZ' 'trefoil::writeMeshFile' 'trefoil::Png::encode' \
        'trefoil::SafeFileWriter::write' 'trefoil::FontDescriptor::parse' 'trefoil::fntCourier20' \
        'trefoil::TrefoilKnot::TrefoilKnot'; do
        grep -qF "$wanted" <<< "$exported" || fail "$wanted is not exported"
    done
    for hidden in 'trefoil::formats::' 'trefoil::MeshEncoding' 'trefoil::MemoryBytes' \
        'trefoil::(anonymous namespace)' 'lodepng_'; do
        ! grep -qF "$hidden" <<< "$exported" || fail "$hidden is exported"
    done
    count="$(wc -l <<< "$exported")"
    echo "the shared libraries export $count symbols"
    cmake -S "$source/tests/install/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_COMPILER="$cxx" > "$work/consumer.log" 2>&1 ||
        { cat "$work/consumer.log"; fail "the consumer's configure"; }
    build consumer
    ldd "$work/consumer/knot_user" | grep -q "libtrefoilknots-meshwriters.so.$major => $prefix/lib" ||
        fail "the consumer does not load the installed shared libraries"
    mkdir -p "$work/run"
    "$work/consumer/knot_user" "$work/run" || fail "the consumer's run"
    # The consumer's own shared library takes our functions from ours, defining none of them
    # (what it defines of ours are the inline functions it compiled itself).
    consumer_defines="$(nm -DC --defined-only "$work/consumer/libknot_checks.so")"
    for ours in 'trefoil::SafeFileWriter::write' 'trefoil::Png::decode' 'trefoil::writeMeshFile' \
        'trefoil::TrefoilKnot::TrefoilKnot'; do
        ! grep -qF "$ours" <<< "$consumer_defines" || fail "the consumer's library defines $ours"
    done
    echo "ok: shared libraries with SONAME, only their interface exported, used by a consumer"
    ;;
debug-release)
    prefix="$work/prefix"
    # The names are what is tried, not the code: both build types without their flags.
    for type in Debug Release; do
        configure "$type" -DCMAKE_BUILD_TYPE="$type" "-DCMAKE_CXX_FLAGS_${type^^}=" \
            "-DCMAKE_C_FLAGS_${type^^}=" "${libraries_only[@]}"
        build "$type"
        cmake --install "$work/$type" --prefix "$prefix" > "$work/install-$type.log"
    done
    for lib in math geometry files image meshwriters text; do
        for file in "libtrefoilknots-$lib.a" "libtrefoilknots-${lib}d.a" \
            "pkgconfig/trefoilknots-$lib.pc" "pkgconfig/trefoilknots-$lib-debug.pc"; do
            [ -e "$prefix/lib/$file" ] || fail "$file was not installed"
        done
    done
    export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
    [ "$(pkg-config --libs-only-l trefoilknots-meshwriters | tr ' ' '\n' | grep trefoil | sort | tr '\n' ' ')" = \
        "-ltrefoilknots-files -ltrefoilknots-geometry -ltrefoilknots-math -ltrefoilknots-meshwriters " ] ||
        fail "trefoilknots-meshwriters.pc: $(pkg-config --libs trefoilknots-meshwriters)"
    [ "$(pkg-config --libs-only-l trefoilknots-meshwriters-debug | tr ' ' '\n' | grep trefoil | sort | tr '\n' ' ')" = \
        "-ltrefoilknots-filesd -ltrefoilknots-geometryd -ltrefoilknots-mathd -ltrefoilknots-meshwritersd " ] ||
        fail "trefoilknots-meshwriters-debug.pc: $(pkg-config --libs trefoilknots-meshwriters-debug)"
    pkg-config --exists trefoilknots trefoilknots-debug || fail "the umbrella modules"
    # The CMake package picks each build's own libraries.
    for type in Debug Release; do
        suffix=""
        [ "$type" = Debug ] && suffix=d
        cmake -S "$source/tests/install/consumer" -B "$work/consumer-$type" \
            -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE="$type" -DCMAKE_CXX_COMPILER="$cxx" \
            > "$work/consumer-$type.log" 2>&1 || { cat "$work/consumer-$type.log"; fail "configure $type"; }
        cmake --build "$work/consumer-$type" -- VERBOSE=1 > "$work/consumer-$type.build.log" 2>&1 ||
            { tail -30 "$work/consumer-$type.build.log"; fail "the $type consumer's build"; }
        grep -q "libtrefoilknots-meshwriters$suffix\.a" "$work/consumer-$type.build.log" ||
            fail "the $type consumer did not link the $type libraries"
        mkdir -p "$work/run-$type"
        "$work/consumer-$type/knot_user" "$work/run-$type" || fail "the $type consumer's run"
    done
    echo "ok: Debug and Release installed side by side, each found by its own build"
    ;;
subproject)
    mkdir -p "$work/run"
    cmake -S "$source/tests/install/subproject" -B "$work/parent" -DTREFOILKNOTS_SOURCE="$source" \
        -DCMAKE_CXX_COMPILER="$cxx" > "$work/parent.log" 2>&1 ||
        { cat "$work/parent.log"; fail "the parent's configure"; }
    # The parent chose no build type, and we did not choose one for it.
    grep -q '^CMAKE_BUILD_TYPE:STRING=$' "$work/parent/CMakeCache.txt" ||
        fail "the build type was set: $(grep '^CMAKE_BUILD_TYPE' "$work/parent/CMakeCache.txt")"
    build parent
    "$work/parent/parent_window" || fail "the parent's GLFW program"
    "$work/parent/parent" "$work/run" || fail "the parent's program"
    # Only the libraries were built, and nothing generated outside our own folder.
    targets="$(cmake --build "$work/parent" --target help)"
    for ours in math_test meshwriters_test meshgen knots make_grid text_bench trefoilknots_glad; do
        ! grep -qw "$ours" <<< "$targets" || fail "$ours was built as a subproject"
    done
    [ ! -e "$work/parent/glad" ] && [ ! -e "$work/parent/app" ] ||
        fail "files generated into the parent's build folder"
    # Installing the parent installs our libraries, never the programs.
    cmake --install "$work/parent" --prefix "$work/prefix" > "$work/install.log"
    [ -e "$work/prefix/lib/libtrefoilknots-meshwriters.a" ] || fail "the libraries were not installed"
    [ ! -e "$work/prefix/bin" ] || fail "programs were installed: $(ls "$work/prefix/bin")"
    echo "ok: a subproject beside the parent's own image target and GLFW code"
    ;;
*)
    fail "no such mode"
    ;;
esac
