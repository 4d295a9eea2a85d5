# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the posix-thread variant, whose
# libstdc++ has std::thread and std::async), and runs what the build runs (test discovery, CTest)
# through Wine, by way of scripts/wine-run.sh and the Wine prefixes it keeps.
#
# DEMO_WINDOWS_PREFIX: a folder of libraries built for Windows (scripts/build-windows.sh makes
# it); packages, headers, libraries and pkg-config files are looked for there and in the
# compiler's own root only, never among the machine's Linux ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix CACHE FILEPATH "")

# The try_compile projects read this file again: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DEMO_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
if(DEMO_WINDOWS_PREFIX)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${DEMO_WINDOWS_PREFIX}")
    set(ENV{PKG_CONFIG_LIBDIR} "${DEMO_WINDOWS_PREFIX}/lib/pkgconfig")
    set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Statically linked: the programs import only Windows' own DLLs and run from any folder.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The Wine prefixes live in the build tree, made on first use.
get_filename_component(demo_toolchain_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${demo_toolchain_root}/scripts/wine-run.sh;${CMAKE_BINARY_DIR}/wine")
