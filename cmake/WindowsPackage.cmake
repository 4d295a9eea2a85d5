# The Windows package, trefoilknots-windows-x64.zip in the build folder: one folder
# trefoilknots/ with both programs, the grid image beside knots.exe (it reads it from the folder
# it is started in) and a short README.txt.
function(demo_windows_package)
    set(stage "${PROJECT_BINARY_DIR}/package")
    set(folder "${stage}/trefoilknots")
    set(zip "${PROJECT_BINARY_DIR}/trefoilknots-windows-x64.zip")
    set(readme "${PROJECT_SOURCE_DIR}/docs/windows-README.txt")
    add_custom_command(
        OUTPUT "${zip}"
        COMMAND ${CMAKE_COMMAND} -E rm -rf "${stage}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:knots> $<TARGET_FILE:meshgen>
                "${PROJECT_BINARY_DIR}/app/grid4096x512.png" "${folder}"
        COMMAND ${CMAKE_COMMAND} -E copy "${readme}" "${folder}/README.txt"
        COMMAND ${CMAKE_COMMAND} -E rm -f "${zip}"
        COMMAND ${CMAKE_COMMAND} -E chdir "${stage}"
                ${CMAKE_COMMAND} -E tar cf "${zip}" --format=zip trefoilknots
        DEPENDS knots meshgen grid_image "${PROJECT_BINARY_DIR}/app/grid4096x512.png" "${readme}"
        COMMENT "Packing trefoilknots-windows-x64.zip"
        VERBATIM)
    add_custom_target(windows_package ALL DEPENDS "${zip}")
endfunction()
