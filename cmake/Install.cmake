# Installing the CPU libraries: each with its headers below include/trefoilknots/, in one
# exported CMake package (find_package(TrefoilKnots CONFIG), targets TrefoilKnots::NAME) and
# with a pkg-config file trefoilknots-NAME.pc. Headers are included as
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
#                      [REQUIRES pkg-config modules...] [LIBS linker flags...])
# Installs the target with every header below its folder's include/.
function(demo_install_library target)
    cmake_parse_arguments(L "" "NAME;DESCRIPTION" "REQUIRES;LIBS" ${ARGN})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${L_NAME}
                                               OUTPUT_NAME trefoilknots-${L_NAME})
    target_include_directories(${target} INTERFACE
                               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    install(TARGETS ${target} EXPORT TrefoilKnotsTargets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/include/"
            DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")

    set(PC_NAME ${L_NAME})
    set(PC_DESCRIPTION "${L_DESCRIPTION}")
    list(JOIN L_REQUIRES " " PC_REQUIRES)
    list(JOIN L_LIBS " " PC_LIBS)
    configure_file("${PROJECT_SOURCE_DIR}/cmake/library.pc.in"
                   "${PROJECT_BINARY_DIR}/pkgconfig/trefoilknots-${L_NAME}.pc" @ONLY)
    install(FILES "${PROJECT_BINARY_DIR}/pkgconfig/trefoilknots-${L_NAME}.pc"
            DESTINATION "${DEMO_INSTALL_PCDIR}")
endfunction()

# After every library: the package files that tie them together.
function(demo_install_package)
    install(EXPORT TrefoilKnotsTargets NAMESPACE TrefoilKnots::
            DESTINATION "${DEMO_INSTALL_CMAKEDIR}")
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
