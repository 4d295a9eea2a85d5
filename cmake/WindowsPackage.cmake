# The Windows package, trefoilknots-windows-x64.zip in the build folder: one folder
# trefoilknots/ with both programs (stripped), the grid image beside knots.exe (it reads it from
# the folder it is started in), a README.txt, our licence and every licence of what the programs
# hold; and beside it trefoilknots-windows-x64-symbols.zip, the programs' symbols.
function(demo_windows_package)
    set(zip "${PROJECT_BINARY_DIR}/trefoilknots-windows-x64.zip")
    set(symbols "${PROJECT_BINARY_DIR}/trefoilknots-windows-x64-symbols.zip")
    set(VERSION "${PROJECT_VERSION}")
    set(readme "${PROJECT_BINARY_DIR}/README.txt")
    configure_file("${PROJECT_SOURCE_DIR}/docs/windows-README.txt" "${readme}" @ONLY)
    set(deps "${DEMO_WINDOWS_PREFIX}/share/licenses")
    # Ours, the font's, and those of the libraries linked in: GLFW, LodePNG, libdeflate, Dear
    # ImGui (from Debian's copyright records of their sources), and MinGW-w64's runtime and
    # thread library. GCC's own runtime needs no notice (its runtime library exception).
    set(licenses
        "${PROJECT_SOURCE_DIR}/LICENSE=LICENSE.txt"
        "${PROJECT_SOURCE_DIR}/text/LiberationMono-LICENSE.txt=licenses/LiberationMono-OFL.txt"
        "${deps}/glfw3.txt=licenses/GLFW.txt"
        "${deps}/lodepng.txt=licenses/LodePNG.txt"
        "${deps}/libdeflate.txt=licenses/libdeflate.txt"
        "${deps}/imgui.txt=licenses/DearImGui.txt"
        "/usr/share/doc/mingw-w64-common/copyright=licenses/MinGW-w64.txt")
    string(REPLACE ";" "|" license_argument "${licenses}")
    set(license_files)
    foreach(pair IN LISTS licenses)
        string(REGEX REPLACE "=.*" "" source "${pair}")
        list(APPEND license_files "${source}")
    endforeach()
    add_custom_command(
        OUTPUT "${zip}" "${symbols}"
        COMMAND ${CMAKE_COMMAND} "-DKNOTS=$<TARGET_FILE:knots>" "-DMESHGEN=$<TARGET_FILE:meshgen>"
                "-DGRID=${PROJECT_BINARY_DIR}/app/grid4096x512.png" "-DREADME=${readme}"
                "-DLICENSES=${license_argument}" "-DOBJCOPY=${CMAKE_OBJCOPY}"
                "-DSTAGE=${PROJECT_BINARY_DIR}/package" "-DZIP=${zip}" "-DSYMBOLS=${symbols}"
                -P "${PROJECT_SOURCE_DIR}/cmake/windows/Pack.cmake"
        DEPENDS knots meshgen grid_image "${PROJECT_BINARY_DIR}/app/grid4096x512.png" "${readme}"
                ${license_files} "${PROJECT_SOURCE_DIR}/cmake/windows/Pack.cmake"
        COMMENT "Packing trefoilknots-windows-x64.zip and its symbols"
        VERBATIM)
    add_custom_target(windows_package ALL DEPENDS "${zip}")
endfunction()
