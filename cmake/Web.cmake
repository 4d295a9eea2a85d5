# What the browser build (emscripten, see cmake/toolchains/emscripten.cmake) needs beyond the
# desktop's: GLFW is emscripten's own JavaScript implementation, WebGL 2 stands for OpenGL, and
# exceptions are caught only when compiled and linked for.

# The same target name the desktop's GLFW package gives, so that everything links it alike.
add_library(glfw INTERFACE)
target_link_options(glfw INTERFACE -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The code relies on exceptions being caught (allocation failures, the mesh writers' limits, the
# tests' EXPECT_THROW); emscripten leaves them uncaught unless told both times.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# Every program but the browser's own runs under node, on the machine's real files (the tests'
# folders, the grid image the build draws): the in-memory file system would lose them.
add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:DEMO_BROWSER_PROGRAM>>>:-sNODERAWFS=1>")
