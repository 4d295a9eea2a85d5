// Question: how much memory does Png::read need at its peak for the largest image it accepts,
// 16384 x 4096 (256 MiB of RGBA pixels), held in a file of about 260 KB, stored as 8-bit RGBA
// or as 8-bit RGB?
// Peak memory belongs to a whole process, so this is a program of its own rather than a
// Google Benchmark:
//   png_read_peak make FILE [rgb]  writes the file (rows of zeros, the smallest stream for
//                             them), 8-bit RGBA or, with rgb, 8-bit RGB
//   png_read_peak FILE        reads it with Png::read and prints the peak resident set the
//                             read added, in MiB, beside the image's own 256 MiB
#include "tests/image/PngSamples.h"
#include <trefoilknots/image/Png.h>

#include <libdeflate.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include <sys/resource.h>

using namespace trefoil;

namespace {

constexpr unsigned WIDTH = 16384;
constexpr unsigned HEIGHT = 4096;

long peakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int make(const char* fileName, bool rgb) {
    const unsigned channels = rgb ? 3 : 4;
    // Filter byte 0 and zero samples on every row; libdeflate's strongest level packs them
    // near the deflate limit of about 1000 to 1.
    std::vector<unsigned char> rows(std::size_t{HEIGHT} * (1 + std::size_t{WIDTH} * channels), 0);
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(12);
    std::vector<unsigned char> stream(libdeflate_zlib_compress_bound(compressor, rows.size()));
    stream.resize(libdeflate_zlib_compress(compressor, rows.data(), rows.size(), stream.data(),
                                           stream.size()));
    libdeflate_free_compressor(compressor);
    const PngSamples::Bytes file =
        PngSamples::withPixelStream(WIDTH, HEIGHT, rgb ? LCT_RGB : LCT_RGBA, 8, stream);
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    if (stream.empty() || !out) {
        std::fprintf(stderr, "png_read_peak: cannot write %s\n", fileName);
        return 1;
    }
    std::printf("%s: %zu bytes declaring %u x %u %s\n", fileName, file.size(), WIDTH, HEIGHT,
                rgb ? "RGB" : "RGBA");
    return 0;
}

int measure(const char* fileName) {
    const long before = peakKib();
    Png png;
    if (!png.read(fileName)) {
        std::fprintf(stderr, "png_read_peak: %s: %s\n", fileName, png.getErrorMessage().c_str());
        return 1;
    }
    const long after = peakKib();
    std::printf("Png::read peak: %.0f MiB above the start (the pixels alone: %.0f MiB)\n",
                double(after - before) / 1024, double(png.getDataSize()) / (1 << 20));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "make") == 0) {
        return make(argv[2], argc == 4 && std::strcmp(argv[3], "rgb") == 0);
    }
    if (argc == 2) {
        return measure(argv[1]);
    }
    std::fprintf(stderr, "usage: %s make FILE [rgb] | %s FILE\n", argv[0], argv[0]);
    return 2;
}
