# The libraries the cross builds compile from Debian's own sources (DEMO_SOURCE_DIR, unpacked by
# scripts/debian-source.sh), shared by cmake/windows-deps and cmake/web-deps.

# LodePNG and libdeflate: the sources their own makefiles compile, installed with their headers.
function(demo_lodepng_and_deflate)
    add_library(lodepng STATIC "${DEMO_SOURCE_DIR}/lodepng/lodepng.cpp")
    file(GLOB deflate_sources "${DEMO_SOURCE_DIR}/libdeflate/lib/*.c"
                              "${DEMO_SOURCE_DIR}/libdeflate/lib/*/cpu_features.c")
    add_library(deflate STATIC ${deflate_sources})
    target_include_directories(deflate PRIVATE "${DEMO_SOURCE_DIR}/libdeflate")
    install(TARGETS lodepng deflate ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(FILES "${DEMO_SOURCE_DIR}/lodepng/lodepng.h" "${DEMO_SOURCE_DIR}/libdeflate/libdeflate.h"
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endfunction()

# demo_imgui(DESCRIPTION text LIBS linker flags)
# Dear ImGui as Debian packages it, the target imgui: one static library with the GLFW and
# OpenGL 3 backends, its headers under include/imgui, found through pkg-config, whose file
# names LIBS after ImGui itself, so that a static link resolves what the backends need. The
# stb parts are the copies in ImGui's own sources (Debian's build takes them from its stb
# package). The caller adds what the backends are compiled with.
function(demo_imgui)
    cmake_parse_arguments(I "" "DESCRIPTION" "LIBS" ${ARGN})
    set(imgui_dir "${DEMO_SOURCE_DIR}/imgui")
    add_library(imgui STATIC
        "${imgui_dir}/imgui.cpp" "${imgui_dir}/imgui_demo.cpp" "${imgui_dir}/imgui_draw.cpp"
        "${imgui_dir}/imgui_tables.cpp" "${imgui_dir}/imgui_widgets.cpp"
        "${imgui_dir}/backends/imgui_impl_glfw.cpp" "${imgui_dir}/backends/imgui_impl_opengl3.cpp")
    target_include_directories(imgui PRIVATE "${imgui_dir}")
    install(TARGETS imgui ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
    file(GLOB imgui_headers "${imgui_dir}/*.h")
    install(FILES ${imgui_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/imgui)
    install(FILES "${imgui_dir}/backends/imgui_impl_glfw.h"
                  "${imgui_dir}/backends/imgui_impl_opengl3.h"
                  "${imgui_dir}/backends/imgui_impl_opengl3_loader.h"
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/imgui/backends)
    set(libs "")
    foreach(lib IN LISTS I_LIBS)
        string(APPEND libs " ${lib}")
    endforeach()
    set(prefix "${CMAKE_INSTALL_PREFIX}")
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/imgui.pc"
"prefix=${prefix}
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}
includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}

Name: imgui
Description: ${I_DESCRIPTION}
Version: 1.86
Libs: -L\${libdir} -limgui${libs}
Cflags: -I\${includedir}/imgui
")
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/imgui.pc"
            DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
