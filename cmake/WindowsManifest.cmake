# Every program of the Windows build carries an application manifest that makes its code page
# UTF-8 (Windows 10 1903 and later, and Wine): the text our code passes around is UTF-8, and the
# narrow Windows calls (argv, the C runtime's fopen) then take it as it is. Without it, a name
# with characters outside the old ANSI code page would be garbled or lost.
enable_language(RC)
add_library(trefoilknots_utf8_manifest OBJECT "${CMAKE_CURRENT_LIST_DIR}/windows/utf8.rc")

# Links the manifest into every executable of the project, tests included; called once, after
# every folder has been added.
function(demo_windows_manifest_everywhere)
    set(folders "${PROJECT_SOURCE_DIR}")
    while(folders)
        list(POP_FRONT folders folder)
        get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
        get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type STREQUAL "EXECUTABLE")
                target_link_libraries(${target} PRIVATE trefoilknots_utf8_manifest)
            endif()
        endforeach()
    endwhile()
endfunction()
