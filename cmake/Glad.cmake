# The OpenGL loader is generated into the build tree when the project is configured, from the
# generator's bundled registry (--reproducible: nothing is fetched). Core profile up to 4.6,
# no extensions.
find_program(GLAD_EXECUTABLE glad REQUIRED)
set(GLAD_OUT_DIR "${PROJECT_BINARY_DIR}/glad")
if(NOT EXISTS "${GLAD_OUT_DIR}/src/gl.c")
    execute_process(
        COMMAND "${GLAD_EXECUTABLE}" --quiet --reproducible --api gl:core=4.6 --extensions=
                --out-path "${GLAD_OUT_DIR}" c
        RESULT_VARIABLE glad_result
        OUTPUT_VARIABLE glad_output
        ERROR_VARIABLE glad_output)
    if(NOT glad_result EQUAL 0 OR NOT EXISTS "${GLAD_OUT_DIR}/src/gl.c")
        message(FATAL_ERROR "glad failed to generate the OpenGL loader:\n${glad_output}")
    endif()
endif()
add_library(trefoilknots_glad STATIC "${GLAD_OUT_DIR}/src/gl.c")
target_include_directories(trefoilknots_glad SYSTEM PUBLIC "${GLAD_OUT_DIR}/include")
target_link_libraries(trefoilknots_glad PUBLIC ${CMAKE_DL_LIBS})
set_target_properties(trefoilknots_glad PROPERTIES POSITION_INDEPENDENT_CODE ON)
