// png_round_trip FOLDER: draws a small gradient, encodes it as PNG in memory, decodes it again,
// and saves it as FOLDER/gradient.png, checking the pixels on the way.
#include <trefoilknots/image/Png.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: png_round_trip FOLDER\n";
        return 2;
    }
    const int width = 64, height = 32;
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.insert(pixels.end(), {static_cast<unsigned char>(4 * x),
                                         static_cast<unsigned char>(8 * y), 128, 255});

    trefoil::Png png;
    std::vector<unsigned char> encoded;
    if (!png.encode(width, height, 4, pixels.data(), encoded)) {
        std::cerr << "png_round_trip: " << png.getErrorMessage() << "\n";
        return 1;
    }
    if (!png.decode(encoded.data(), encoded.size())) {
        // The code, for a program to act on; the text, for a person.
        std::cerr << "png_round_trip: error " << static_cast<int>(png.getError()) << ": "
                  << png.getErrorMessage() << "\n";
        return 1;
    }
    if (png.getDataSize() != pixels.size() ||
        std::memcmp(png.getData(), pixels.data(), pixels.size()) != 0) {
        std::cerr << "png_round_trip: the pixels did not come back\n";
        return 1;
    }
    const std::string path = std::string(argv[1]) + "/gradient.png";
    if (!png.save(path.c_str(), png.getWidth(), png.getHeight(), 4, png.getData())) {
        std::cerr << "png_round_trip: " << png.getErrorMessage() << " " << png.getFileError()
                  << "\n";
        return 1;
    }
    std::cout << "wrote " << path << ": " << width << " x " << height << ", " << encoded.size()
              << " bytes\n";
    return 0;
}
