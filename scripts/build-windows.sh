#!/usr/bin/env bash
# Builds the program for 64-bit Windows on this Debian machine and packs it: into
# build/windows (DEMO_BUILD_ROOT/windows), where the build writes trefoilknots-windows-x64.zip
# with knots.exe, meshgen.exe, the grid image and a README.txt. Further cmake options are passed
# on to the project's configuration.
#
# The compiler is Debian's MinGW-w64; the libraries are built for Windows from Debian's sources
# of the versions installed here (GLFW, LodePNG, libdeflate, Dear ImGui; GoogleTest for the
# tests) into build/windows/deps, once: they are built again only when their sources or build
# files change. Programs the build runs, and the tests, run under Wine (scripts/wine-run.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${DEMO_BUILD_ROOT:-$root/build}"
build="$out/windows"
toolchain="$root/cmake/toolchains/mingw-w64-x86_64.cmake"
mkdir -p "$build"
bash "$root/scripts/install-deps.sh" "$root/scripts/packages-run.txt" "$root/scripts/packages-windows.txt"

sources="$build/debian-source"
bash "$root/scripts/debian-source.sh" "$sources" \
    libglfw3-dev liblodepng-dev libdeflate-dev libimgui-dev >/dev/null
deps="$build/deps"
prefix="$deps/install"
# What the libraries are made from: their build files, the compiler, the source versions.
inputs="$(cat "$root/cmake/windows-deps/CMakeLists.txt" "$toolchain"
          x86_64-w64-mingw32-g++-posix --version
          ls -a "$sources"/*/ | grep '^\.unpacked-'
          dpkg-query -W googletest)"
stamp="$prefix/.built-from"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$inputs" ]; then
    echo "== Windows libraries =="
    rm -rf "$deps"
    mkdir -p "$deps"
    cmake -S "$root/cmake/windows-deps" -B "$deps/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DDEMO_SOURCE_DIR="$sources" >"$deps/configure.log" 2>&1 || {
        cat "$deps/configure.log"
        exit 1
    }
    cmake --build "$deps/build" --parallel "$(nproc)" >"$deps/build.log" 2>&1 || {
        cat "$deps/build.log"
        exit 1
    }
    cmake --install "$deps/build" >"$deps/install.log" 2>&1
    printf '%s' "$inputs" >"$stamp"
fi

echo "== Windows build =="
bash "$root/scripts/build.sh" "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DDEMO_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DTREFOILKNOTS_BENCH=OFF "$@"

echo "Windows package: $build/trefoilknots-windows-x64.zip"
