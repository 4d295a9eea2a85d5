# Installing the CPU libraries: each with its headers below include/trefoilknots/, as a
# component of one CMake package (find_package(TrefoilKnots CONFIG [COMPONENTS NAME...]),
# targets TrefoilKnots::NAME) and with a pkg-config file trefoilknots-NAME.pc. Headers are included as
# <trefoilknots/LIB/File.h> in the source tree and installed alike, so include/ is the one
# folder a user adds.
include(CMakePackageConfigHelpers)

set(DEMO_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/TrefoilKnots")
set(DEMO_INSTALL_PCDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
# The .pc files find the prefix from their own place, so that an installed tree can be moved.
file(RELATIVE_PATH PC_PREFIX_FROM_PCDIR "/${DEMO_INSTALL_PCDIR}" "/")
string(REGEX REPLACE "/$" "" PC_PREFIX_FROM_PCDIR "${PC_PREFIX_FROM_PCDIR}")

# demo_library_includes(TARGET [FOLDER]): the target's own include folder (FOLDER/include,
# FOLDER defaulting to the current source folder) and nothing else, so that an include across
# layers the wrong way does not compile.
function(demo_library_includes target)
    set(folder "${CMAKE_CURRENT_SOURCE_DIR}")
    if(ARGC GREATER 1)
        set(folder "${ARGV1}")
    endif()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${folder}/include>)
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
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${L_NAME}
                                               OUTPUT_NAME trefoilknots-${L_NAME}
                                               POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${target} INTERFACE
                               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    # The standard the headers need, carried to every consumer: they set nothing themselves.
    target_compile_features(${target} PUBLIC cxx_std_17)
    install(TARGETS ${target} EXPORT TrefoilKnots-${L_NAME}
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(EXPORT TrefoilKnots-${L_NAME} NAMESPACE TrefoilKnots::
            FILE TrefoilKnots-${L_NAME}-targets.cmake DESTINATION "${DEMO_INSTALL_CMAKEDIR}")
    install(DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/include/"
            DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")

    set(components)
    foreach(module IN LISTS L_REQUIRES)
        if(module MATCHES "^trefoilknots-(.+)$")
            list(APPEND components ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY DEMO_COMPONENTS ${L_NAME})
    list(JOIN components " " components)
    list(JOIN L_PACKAGES " " packages)
    set_property(GLOBAL APPEND_STRING PROPERTY DEMO_COMPONENT_TABLE
        "set(_trefoil_${L_NAME}_components ${components})\nset(_trefoil_${L_NAME}_packages ${packages})\n")

    set(PC_NAME ${L_NAME})
    set(PC_DESCRIPTION "${L_DESCRIPTION}")
    list(JOIN L_REQUIRES " " PC_REQUIRES)
    list(JOIN L_LIBS " " PC_LIBS)
    configure_file("${PROJECT_SOURCE_DIR}/cmake/library.pc.in"
                   "${PROJECT_BINARY_DIR}/pkgconfig/trefoilknots-${L_NAME}.pc" @ONLY)
    install(FILES "${PROJECT_BINARY_DIR}/pkgconfig/trefoilknots-${L_NAME}.pc"
            DESTINATION "${DEMO_INSTALL_PCDIR}")
endfunction()

# After every library: the package files that tie the components together.
function(demo_install_package)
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
            DESTINATION "${DEMO_INSTALL_CMAKEDIR}")
endfunction()
