# The browser build's program as a static site in site/: our page, knots.js and knots.wasm, and
# knots.data with the grid image, which the page loads into the program's file system before it
# starts, where the desktop program finds it, in its working folder. Packed into
# trefoilknots-web.zip.
set(site "${CMAKE_BINARY_DIR}/site")
# Where tools/grid draws the image.
set(GRID_IMAGE_FILE "${CMAKE_BINARY_DIR}/app/grid4096x512.png")
set_target_properties(knots PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${site}"
    DEMO_BROWSER_PROGRAM ON
    LINK_DEPENDS "${GRID_IMAGE_FILE}")
# The code is compiled for speed; the link's own optimiser packs the module for size (-Oz), which
# keeps the site, downloaded on every first visit, within 1.5 MB.
target_link_options(knots PRIVATE
    -Oz
    -sENVIRONMENT=web
    "SHELL:--preload-file ${GRID_IMAGE_FILE}@/grid4096x512.png")
add_dependencies(knots grid_image)
add_custom_command(
    OUTPUT "${site}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_SOURCE_DIR}/web/index.html" "${site}/index.html"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/index.html"
    VERBATIM)
set(zip "${CMAKE_BINARY_DIR}/trefoilknots-web.zip")
add_custom_command(
    OUTPUT "${zip}"
    COMMAND ${CMAKE_COMMAND} -E rm -f "${zip}"
    COMMAND zip -q -X -r "${zip}" index.html knots.js knots.wasm knots.data
    WORKING_DIRECTORY "${site}"
    DEPENDS knots "${site}/index.html"
    COMMENT "Packing the site into trefoilknots-web.zip"
    VERBATIM)
add_custom_target(web_package ALL DEPENDS "${zip}")
