// png_fuzz_seeds FOLDER: writes the decode test cases as files, the fuzzer's seed corpus.
#include "tests/image/PngSamples.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace trefoil;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const PngSamples::DecodeCase& c : PngSamples::decodeCases()) {
        // The large images are slow to decode over and over; their headers are seeds enough.
        if (c.bytes.size() > 100000) {
            continue;
        }
        std::string name;
        for (char ch : c.name) {
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        std::ofstream out(folder / (name + ".png"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], name.c_str());
            return 1;
        }
    }
    return 0;
}
