# demo_find_system_library(PACKAGE TARGET HEADER LIBRARY): the body of a find module for an
# installed library that ships no CMake package of its own. Finds HEADER and LIBRARY, sets
# PACKAGE_FOUND and provides the imported target TARGET. A macro, so that the find module's
# caller sees PACKAGE_FOUND.
macro(demo_find_system_library package target header library)
    find_path(${package}_INCLUDE_DIR ${header})
    find_library(${package}_LIBRARY ${library})
    include(FindPackageHandleStandardArgs)
    find_package_handle_standard_args(${package}
        REQUIRED_VARS ${package}_LIBRARY ${package}_INCLUDE_DIR)
    if(${package}_FOUND AND NOT TARGET ${target})
        add_library(${target} UNKNOWN IMPORTED)
        set_target_properties(${target} PROPERTIES
            IMPORTED_LOCATION "${${package}_LIBRARY}"
            INTERFACE_INCLUDE_DIRECTORIES "${${package}_INCLUDE_DIR}")
    endif()
    mark_as_advanced(${package}_INCLUDE_DIR ${package}_LIBRARY)
endmacro()
