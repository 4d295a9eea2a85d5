# Finds libdeflate (Debian's libdeflate-dev, which ships no CMake package) and provides it as
# the imported target deflate::deflate. Installed with our CMake package: the image library
# inflates PNG pixel data with it.
include("${CMAKE_CURRENT_LIST_DIR}/SystemLibrary.cmake")
demo_find_system_library(Libdeflate deflate::deflate libdeflate.h deflate)
