# The build's options. What only the project's own developers want (the program, its tools,
# tests and benchmarks) is on by default only when this is the top-level project: as a
# subproject (add_subdirectory, FetchContent) it builds the libraries alone unless asked.
#
# The options were called DEMO_... up to version 1: an old name given on the command line
# still works in this release, with a deprecation message, and goes in the next.
set(_trefoil_renamed
    "DEMO_SANITIZE|TREFOILKNOTS_SANITIZE" "DEMO_FUZZ|TREFOILKNOTS_FUZZ"
    "DEMO_TESTS|TREFOILKNOTS_BUILD_TESTS" "DEMO_BENCH|TREFOILKNOTS_BENCH"
    "DEMO_NODE_PREFIX|TREFOILKNOTS_NODE_PREFIX" "DEMO_LINUX_BUILD|TREFOILKNOTS_LINUX_BUILD")
foreach(_trefoil_pair IN LISTS _trefoil_renamed)
    string(REPLACE "|" ";" _trefoil_pair "${_trefoil_pair}")
    list(GET _trefoil_pair 0 _trefoil_old)
    list(GET _trefoil_pair 1 _trefoil_new)
    if(DEFINED CACHE{${_trefoil_old}})
        message(DEPRECATION "${_trefoil_old} is now ${_trefoil_new}; the old name is taken "
                            "in this release only")
        get_property(_trefoil_type CACHE ${_trefoil_old} PROPERTY TYPE)
        if(_trefoil_type STREQUAL "UNINITIALIZED")
            set(_trefoil_type STRING)
        endif()
        set(${_trefoil_new} "$CACHE{${_trefoil_old}}" CACHE ${_trefoil_type} "" FORCE)
        unset(${_trefoil_old} CACHE)
    endif()
endforeach()

option(TREFOILKNOTS_BUILD_PROGRAM
       "Build the OpenGL program knots and everything it needs (GLFW, OpenGL, glad, ImGui, X11)"
       ${PROJECT_IS_TOP_LEVEL})
option(TREFOILKNOTS_BUILD_TOOLS "Build meshgen and the grid image maker" ${PROJECT_IS_TOP_LEVEL})
option(TREFOILKNOTS_BUILD_TESTS "Build the tests (needs GoogleTest)" ${PROJECT_IS_TOP_LEVEL})
if(PROJECT_IS_TOP_LEVEL)
    set(_trefoil_bench_default AUTO)
else()
    set(_trefoil_bench_default OFF)
endif()
set(TREFOILKNOTS_BENCH ${_trefoil_bench_default} CACHE STRING
    "Build the benchmarks: ON, OFF, or AUTO (when Google Benchmark, libpng, libspng and stb are found)")
set_property(CACHE TREFOILKNOTS_BENCH PROPERTY STRINGS AUTO ON OFF)
option(TREFOILKNOTS_SANITIZE
       "Instrument everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TREFOILKNOTS_FUZZ "Build the libFuzzer targets (clang, together with TREFOILKNOTS_SANITIZE)"
       OFF)
option(TREFOILKNOTS_INSTALL "Install the libraries (and, when built, the programs)" ON)

# The names the project's own folders use.
set(DEMO_SANITIZE ${TREFOILKNOTS_SANITIZE})
set(DEMO_FUZZ ${TREFOILKNOTS_FUZZ})
set(DEMO_TESTS ${TREFOILKNOTS_BUILD_TESTS})
set(DEMO_BENCH ${TREFOILKNOTS_BENCH})
set(DEMO_PROGRAM ${TREFOILKNOTS_BUILD_PROGRAM})
# The grid image the program reads is drawn by a tool at build time.
if(TREFOILKNOTS_BUILD_TOOLS OR TREFOILKNOTS_BUILD_PROGRAM)
    set(DEMO_TOOLS ON)
else()
    set(DEMO_TOOLS OFF)
endif()
