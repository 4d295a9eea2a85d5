# Finds LodePNG (Debian's liblodepng-dev, which ships neither a CMake package nor a pkg-config
# file) and provides it as the imported target lodepng::lodepng. Installed with our CMake
# package, whose image library depends on it.
find_path(LODEPNG_INCLUDE_DIR lodepng.h)
find_library(LODEPNG_LIBRARY lodepng)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LodePNG REQUIRED_VARS LODEPNG_LIBRARY LODEPNG_INCLUDE_DIR)
if(LodePNG_FOUND AND NOT TARGET lodepng::lodepng)
    add_library(lodepng::lodepng UNKNOWN IMPORTED)
    set_target_properties(lodepng::lodepng PROPERTIES
        IMPORTED_LOCATION "${LODEPNG_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${LODEPNG_INCLUDE_DIR}")
endif()
mark_as_advanced(LODEPNG_INCLUDE_DIR LODEPNG_LIBRARY)
