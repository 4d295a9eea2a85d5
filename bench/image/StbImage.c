/* stb_image, a baseline of the decoder benchmarks: its implementation, compiled once here. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
