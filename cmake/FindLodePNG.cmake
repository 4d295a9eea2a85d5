# Finds LodePNG (Debian's liblodepng-dev, which ships neither a CMake package nor a pkg-config
# file) and provides it as the imported target lodepng::lodepng. Installed with our CMake
# package, whose image library depends on it.
include("${CMAKE_CURRENT_LIST_DIR}/SystemLibrary.cmake")
demo_find_system_library(LodePNG lodepng::lodepng lodepng.h lodepng)
