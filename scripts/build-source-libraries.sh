#!/usr/bin/env bash
# build-source-libraries.sh TITLE PROJECT DEPS TOOLCHAIN SOURCES COMPILER: builds and installs the
# libraries of the CMake project PROJECT (cmake/windows-deps, cmake/web-deps) from the Debian
# sources unpacked in SOURCES (scripts/debian-source.sh), with the toolchain file TOOLCHAIN,
# into DEPS/install, printing "== TITLE ==" when it does. Once: they are built again only when
# what they are made from changes, the project's build file, the toolchain file, COMPILER (the
# compiler's own description of itself), the source versions and GoogleTest's version (and
# cmake/SourceLibraries.cmake, which both projects use). A failed step prints its log.
set -euo pipefail
title="$1" project="$2" deps="$3" toolchain="$4" sources="$5" compiler="$6"
prefix="$deps/install"
inputs="$(cat "$project/CMakeLists.txt" "$(dirname "$project")/SourceLibraries.cmake" "$toolchain"
          printf '%s\n' "$compiler"
          ls -a "$sources"/*/ | grep '^\.unpacked-'
          dpkg-query -W googletest)"
stamp="$prefix/.built-from"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$inputs" ]; then
    exit 0
fi
echo "== $title =="
rm -rf "$deps"
mkdir -p "$deps"
cmake -S "$project" -B "$deps/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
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
