# Installing the CPU libraries (install component `libraries`; the programs are `programs`):
# each with its headers below include/trefoilknots/, as a
# component of one CMake package (find_package(TrefoilKnots CONFIG [COMPONENTS NAME...]),
# targets TrefoilKnots::NAME) and with a pkg-config file trefoilknots-NAME.pc. Headers are included as
# <trefoilknots/LIB/File.h> in the source tree and installed alike, so include/ is the one
# folder a user adds.
include(CMakePackageConfigHelpers)

set(DEMO_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/TrefoilKnots")
set(DEMO_INSTALL_PCDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
# A debug build's libraries end in d (DEBUG_POSTFIX below), and its pkg-config modules in
# -debug, so that Debug and Release install side by side into one prefix, each .pc naming its
# own library: trefoilknots-math.pc links -ltrefoilknots-math, trefoilknots-math-debug.pc
# -ltrefoilknots-mathd. The CMake package picks the configuration by itself.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(DEMO_LIBRARY_POSTFIX d)
    set(DEMO_PC_SUFFIX -debug)
else()
    set(DEMO_LIBRARY_POSTFIX "")
    set(DEMO_PC_SUFFIX "")
endif()
# The .pc files find the prefix from their own place, so that an installed tree can be moved.
file(RELATIVE_PATH PC_PREFIX_FROM_PCDIR "/${DEMO_INSTALL_PCDIR}" "/")
string(REGEX REPLACE "/$" "" PC_PREFIX_FROM_PCDIR "${PC_PREFIX_FROM_PCDIR}")

# The version header, generated into our own binary folder and installed beside the others.
set(DEMO_GENERATED_INCLUDE "${PROJECT_BINARY_DIR}/generated/include")
configure_file("${PROJECT_SOURCE_DIR}/cmake/version.h.in"
               "${DEMO_GENERATED_INCLUDE}/trefoilknots/version.h" @ONLY)

# demo_library_includes(TARGET [FOLDER]): the target's own include folder (FOLDER/include,
# FOLDER defaulting to the current source folder), and the generated version header, and nothing
# else, so that an include across layers the wrong way does not compile.
function(demo_library_includes target)
    set(folder "${CMAKE_CURRENT_SOURCE_DIR}")
    if(ARGC GREATER 1)
        set(folder "${ARGV1}")
    endif()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${folder}/include>
                                                $<BUILD_INTERFACE:${DEMO_GENERATED_INCLUDE}>)
endfunction()

# demo_install_library(TARGET NAME name DESCRIPTION text
#                      [REQUIRES pkg-config modules...] [LIBS linker flags...]
#                      [PACKAGES find modules...])
# Installs the target with every header below its folder's include/, as the component NAME.
# REQUIRES names the pkg-config modules it links; those of our own (trefoilknots-X) are also
# the components it needs. PACKAGES are the find modules of cmake/ for the system libraries it
# links. Position-independent, so that a consumer can link it into a shared library.
function(demo_install_library target)
    cmake_parse_arguments(L "" "NAME;DESCRIPTION" "REQUIRES;LIBS;PACKAGES" ${ARGN})
    # Shared (BUILD_SHARED_LIBS) or static, as the target was made: a shared library carries its
    # version and the major one in its SONAME, and shows only what its export mark names. A
    # debug build's files end in d, so that it installs beside an optimised one.
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${L_NAME}
                                               OUTPUT_NAME trefoilknots-${L_NAME}
                                               DEBUG_POSTFIX d
                                               POSITION_INDEPENDENT_CODE ON
                                               VERSION ${PROJECT_VERSION}
                                               SOVERSION ${PROJECT_VERSION_MAJOR}
                                               CXX_VISIBILITY_PRESET hidden
                                               VISIBILITY_INLINES_HIDDEN ON)
    add_library(TrefoilKnots::${L_NAME} ALIAS ${target})
    target_include_directories(${target} INTERFACE
                               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    # The standard the headers need, carried to every consumer: they set nothing themselves.
    target_compile_features(${target} PUBLIC cxx_std_17)

    string(TOUPPER "${L_NAME}" UPPER)
    get_target_property(type ${target} TYPE)
    set(PC_NAME ${L_NAME})
    if(type STREQUAL "SHARED_LIBRARY")
        set(SHARED 1)
        set(SHARED_TEXT "this one")
    else()
        set(SHARED 0)
        set(SHARED_TEXT "not this one")
    endif()
    set(export_header "${DEMO_GENERATED_INCLUDE}/trefoilknots/${L_NAME}/Export.h")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/Export.h.in" "${export_header}" @ONLY)
    target_compile_definitions(${target} PRIVATE TREFOILKNOTS_${UPPER}_BUILDING)

    if(NOT TREFOILKNOTS_INSTALL)
        return()
    endif()
    install(FILES "${export_header}" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/trefoilknots/${L_NAME}"
            COMPONENT libraries)
    install(TARGETS ${target} EXPORT TrefoilKnots-${L_NAME}
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libraries
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libraries
                    NAMELINK_COMPONENT libraries
            RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT libraries)
    install(EXPORT TrefoilKnots-${L_NAME} NAMESPACE TrefoilKnots::
            FILE TrefoilKnots-${L_NAME}-targets.cmake DESTINATION "${DEMO_INSTALL_CMAKEDIR}"
            COMPONENT libraries)
    install(DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/include/"
            DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT libraries)

    set(components)
    foreach(module IN LISTS L_REQUIRES)
        if(module MATCHES "^trefoilknots-(.+)$")
            list(APPEND components ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY DEMO_COMPONENTS ${L_NAME})
    set_property(GLOBAL APPEND PROPERTY DEMO_COMPONENT_TARGETS ${target})
    list(JOIN components " " components)
    list(JOIN L_PACKAGES " " packages)
    set_property(GLOBAL APPEND_STRING PROPERTY DEMO_COMPONENT_TABLE
        "set(_trefoil_${L_NAME}_components ${components})\nset(_trefoil_${L_NAME}_packages ${packages})\n")

    set(PC_DESCRIPTION "${L_DESCRIPTION}")
    # Our own modules under the build's names; the system's as they are.
    set(requires)
    foreach(module IN LISTS L_REQUIRES)
        if(module MATCHES "^trefoilknots-")
            set(module "${module}${DEMO_PC_SUFFIX}")
        endif()
        list(APPEND requires ${module})
    endforeach()
    list(JOIN requires " " PC_REQUIRES)
    list(JOIN L_LIBS " " PC_LIBS)
    set(PC_LIBRARY trefoilknots-${L_NAME}${DEMO_LIBRARY_POSTFIX})
    set(pc_file "${PROJECT_BINARY_DIR}/pkgconfig/trefoilknots-${L_NAME}${DEMO_PC_SUFFIX}.pc")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/library.pc.in" "${pc_file}" @ONLY)
    install(FILES "${pc_file}" DESTINATION "${DEMO_INSTALL_PCDIR}" COMPONENT libraries)
endfunction()

# After every library: the package files that tie the components together, the umbrella target
# TrefoilKnots::TrefoilKnots (every library) and its trefoilknots.pc.
function(demo_install_package)
    if(NOT TREFOILKNOTS_INSTALL)
        return()
    endif()
    install(FILES "${DEMO_GENERATED_INCLUDE}/trefoilknots/version.h"
            DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/trefoilknots" COMPONENT libraries)
    get_property(libraries GLOBAL PROPERTY DEMO_COMPONENT_TARGETS)
    add_library(trefoilknots_all INTERFACE)
    target_link_libraries(trefoilknots_all INTERFACE ${libraries})
    set_target_properties(trefoilknots_all PROPERTIES EXPORT_NAME TrefoilKnots)
    add_library(TrefoilKnots::TrefoilKnots ALIAS trefoilknots_all)
    install(TARGETS trefoilknots_all EXPORT TrefoilKnots-umbrella COMPONENT libraries)
    install(EXPORT TrefoilKnots-umbrella NAMESPACE TrefoilKnots::
            FILE TrefoilKnots-umbrella-targets.cmake DESTINATION "${DEMO_INSTALL_CMAKEDIR}"
            COMPONENT libraries)
    get_property(names GLOBAL PROPERTY DEMO_COMPONENTS)
    set(PC_MODULES)
    foreach(name IN LISTS names)
        list(APPEND PC_MODULES trefoilknots-${name}${DEMO_PC_SUFFIX})
    endforeach()
    list(JOIN PC_MODULES " " PC_MODULES)
    list(JOIN names ", " PC_MODULE_NAMES)
    set(pc_file "${PROJECT_BINARY_DIR}/pkgconfig/trefoilknots${DEMO_PC_SUFFIX}.pc")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/umbrella.pc.in" "${pc_file}" @ONLY)
    install(FILES "${pc_file}" DESTINATION "${DEMO_INSTALL_PCDIR}" COMPONENT libraries)

    get_property(DEMO_COMPONENTS GLOBAL PROPERTY DEMO_COMPONENTS)
    list(JOIN DEMO_COMPONENTS " " DEMO_COMPONENTS)
    get_property(DEMO_COMPONENT_TABLE GLOBAL PROPERTY DEMO_COMPONENT_TABLE)
    configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/TrefoilKnotsConfig.cmake.in"
                                  "${PROJECT_BINARY_DIR}/TrefoilKnotsConfig.cmake"
                                  INSTALL_DESTINATION "${DEMO_INSTALL_CMAKEDIR}")
    write_basic_package_version_file("${PROJECT_BINARY_DIR}/TrefoilKnotsConfigVersion.cmake"
                                     COMPATIBILITY SameMajorVersion)
    install(FILES "${PROJECT_BINARY_DIR}/TrefoilKnotsConfig.cmake"
                  "${PROJECT_BINARY_DIR}/TrefoilKnotsConfigVersion.cmake"
                  "${PROJECT_SOURCE_DIR}/cmake/FindLodePNG.cmake"
                  "${PROJECT_SOURCE_DIR}/cmake/FindLibdeflate.cmake"
                  "${PROJECT_SOURCE_DIR}/cmake/SystemLibrary.cmake"
            DESTINATION "${DEMO_INSTALL_CMAKEDIR}" COMPONENT libraries)
endfunction()
