# Whether the benchmarks are built: they compare our code against Google Benchmark's harness,
# libpng, libspng and stb_image, so by default (TREFOILKNOTS_BENCH=AUTO) only when all four are
# found.
# ON makes a missing one an error, OFF never builds them. Sets DEMO_BUILD_BENCH and says which
# in the configure output. With OFF nothing of theirs is looked for.
string(TOUPPER "${DEMO_BENCH}" bench_choice)
if(bench_choice STREQUAL "OFF" OR bench_choice STREQUAL "FALSE" OR bench_choice STREQUAL "0"
   OR bench_choice STREQUAL "NO")
    set(DEMO_BUILD_BENCH OFF)
    message(STATUS "Benchmarks: off (TREFOILKNOTS_BENCH=${DEMO_BENCH})")
    return()
endif()
find_package(benchmark QUIET)
find_package(PNG QUIET)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
    pkg_check_modules(SPNG QUIET IMPORTED_TARGET spng)
endif()
find_path(STB_INCLUDE_DIR stb/stb_image.h)
set(bench_missing)
# What says it was found, and what it is (with the Debian package that has it).
foreach(bench_entry IN ITEMS "benchmark_FOUND|Google Benchmark (libbenchmark-dev)"
                             "PNG_FOUND|libpng (libpng-dev)" "SPNG_FOUND|libspng (libspng-dev)"
                             "STB_INCLUDE_DIR|stb (libstb-dev)")
    string(REPLACE "|" ";" bench_entry "${bench_entry}")
    list(GET bench_entry 0 bench_found)
    list(GET bench_entry 1 bench_name)
    if(NOT ${bench_found})
        list(APPEND bench_missing "${bench_name}")
    endif()
endforeach()
list(JOIN bench_missing ", " bench_missing_text)

if(bench_missing)
    if(bench_choice STREQUAL "AUTO")
        set(DEMO_BUILD_BENCH OFF)
        message(STATUS "Benchmarks: off, not found: ${bench_missing_text}")
    else()
        message(FATAL_ERROR "TREFOILKNOTS_BENCH=${DEMO_BENCH}, but the benchmarks' comparison libraries "
                            "are not found: ${bench_missing_text}")
    endif()
else()
    set(DEMO_BUILD_BENCH ON)
    message(STATUS "Benchmarks: on (Google Benchmark, libpng, libspng and stb found)")
endif()
