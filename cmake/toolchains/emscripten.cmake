# Builds for the browser (WebAssembly, WebGL 2) with Debian's emscripten, on top of its own
# toolchain file, and runs what the build runs (test discovery, CTest) under node.
#
# DEMO_WEB_PREFIX: a folder of libraries built with emscripten (scripts/build-web.sh makes it);
# packages, headers, libraries and pkg-config files are looked for there and in emscripten's
# own system root only, never among the machine's Linux ones.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DEMO_WEB_PREFIX)
if(DEMO_WEB_PREFIX)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${DEMO_WEB_PREFIX}")
    set(ENV{PKG_CONFIG_LIBDIR} "${DEMO_WEB_PREFIX}/lib/pkgconfig")
    set(ENV{PKG_CONFIG_PATH} "")
endif()

# emcmake's own choice, --experimental-wasm-threads, is refused by the node installed here, and
# node's built-in fetch makes emscripten's loader take the .wasm file's path for a URL.
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch")
