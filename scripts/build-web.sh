#!/usr/bin/env bash
# Builds the program for the browser (WebAssembly and WebGL 2) with Debian's emscripten into
# build/web (DEMO_BUILD_ROOT/web): the site in build/web/site (index.html, knots.js,
# knots.wasm, knots.data with the grid image), packed into build/web/trefoilknots-web.zip, and
# the CPU libraries' tests, which run under node. Further cmake options are passed on to the
# project's configuration.
#
# LodePNG, libdeflate, Dear ImGui and GoogleTest are compiled with emscripten from Debian's
# sources of the versions installed here into build/web/deps, once: they are built again only
# when their sources, their build file or the compiler change. GLFW is emscripten's own.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${DEMO_BUILD_ROOT:-$root/build}"
build="$out/web"
toolchain="$root/cmake/toolchains/emscripten.cmake"
mkdir -p "$build"
bash "$root/scripts/install-deps.sh" "$root/scripts/packages-run.txt" "$root/scripts/packages-web.txt"

# Debian's emscripten runs on Debian's own python3 and finds its JavaScript modules (acorn and
# the like) where Debian puts them; the machine may have others first on PATH.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

sources="$build/debian-source"
bash "$root/scripts/debian-source.sh" "$sources" liblodepng-dev libdeflate-dev libimgui-dev >/dev/null
prefix="$build/deps/install"
bash "$root/scripts/build-source-libraries.sh" "browser libraries" "$root/cmake/web-deps" \
    "$build/deps" "$toolchain" "$sources" "$(emcc --version | head -n 1)"

echo "== browser build =="
bash "$root/scripts/build.sh" "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DDEMO_WEB_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DTREFOILKNOTS_BENCH=OFF "$@"

echo "Site: $build/site"
echo "Package: $build/trefoilknots-web.zip"
