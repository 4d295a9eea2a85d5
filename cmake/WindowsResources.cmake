# The programs a user starts carry the icon (tools/icon) and version information; called once,
# after every folder has been added.
function(demo_windows_program_resources target description)
    set(DEMO_RC_NAME "${target}")
    set(DEMO_RC_DESCRIPTION "${description}")
    set(DEMO_RC_ICON "${DEMO_ICON_FILE}")
    set(rc "${PROJECT_BINARY_DIR}/resources/${target}.rc")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in" "${rc}" @ONLY)
    target_sources(${target} PRIVATE "${rc}")
    get_target_property(folder ${target} SOURCE_DIR)
    # windres reads the icon: the resource is compiled again when it is drawn again.
    set_source_files_properties("${rc}" DIRECTORY "${folder}" PROPERTIES
                                OBJECT_DEPENDS "${DEMO_ICON_FILE}")
    add_dependencies(${target} icon_image)
endfunction()
