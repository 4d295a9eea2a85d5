#pragma once

#include <lodepng.h>

#include <string>
#include <vector>

namespace trefoil {

// PNG files made in memory for the decoder's tests and the fuzzer's seed corpus: LodePNG's
// encoder for files of a chosen colour type, bit depth and interlace; hand-made chunks (with
// correct CRCs unless a case breaks them) where a fault needs them.
class PngSamples {
public:
    using Bytes = std::vector<unsigned char>;

    // One decode case: the bytes and what Png must make of them. An empty rgba with
    // errorMessage "No error." means "any pixels of the right size" (large images).
    struct DecodeCase {
        std::string name;
        Bytes bytes;
        std::string errorMessage;
        int width = 0;
        int height = 0;
        Bytes rgba;
    };

    struct Palette {
        std::vector<unsigned char> rgba; // four bytes per entry
    };

    // Encodes raw pixels (LodePNG's raw layout: rows packed, samples of 16 bits big endian,
    // sub-byte pixels packed from the high bit) exactly in the given mode, no conversion.
    static Bytes encode(const Bytes& raw, unsigned width, unsigned height, LodePNGColorType type,
                        unsigned bitDepth, bool interlaced = false,
                        const Palette* palette = nullptr, const unsigned* key = nullptr);
    static Bytes encodeRgba(const Bytes& rgba, unsigned width, unsigned height);

    // Deterministic noise: varied rows for the interlaced and truncated cases, and pixels or
    // file contents that do not compress.
    static Bytes noise(std::size_t count, unsigned seed);

    // Length, type, data and CRC of one chunk.
    static Bytes chunk(const char* type, const Bytes& data);
    // A zlib stream of the bytes, as LodePNG's encoder makes it.
    static Bytes zlib(const Bytes& bytes);
    // Signature, an IHDR declaring the size, type and depth (not interlaced), one IDAT holding
    // the given zlib stream as it is, and IEND: the pixel stream need not fit the header.
    static Bytes withPixelStream(unsigned width, unsigned height, LodePNGColorType type,
                                 unsigned bitDepth, const Bytes& zlibStream);
    // withPixelStream with a one-byte stream, 8-bit RGBA unless told otherwise: a well-formed
    // file whose pixel data does not match its header.
    static Bytes headerOnly(unsigned width, unsigned height, LodePNGColorType type = LCT_RGBA,
                            unsigned bitDepth = 8);
    // The file with the chunk inserted right after its IHDR.
    static Bytes afterHeader(const Bytes& file, const Bytes& chunk);

    static std::string decodeFailure(unsigned code);

    // Every colour type and depth, transparency, interlace, and the codec's failures.
    static std::vector<DecodeCase> decodeCases();
};

} // namespace trefoil
