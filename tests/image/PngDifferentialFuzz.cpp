// libFuzzer target: Png::decode and plain LodePNG decoding to 8-bit RGBA agree on any bytes:
// both succeed or both fail, and when they succeed they give the same size and pixels.
// Each input is tried twice: as a file, and as the description of an image that LodePNG then
// encodes (colour type, depth, size, interlace, transparent colour or palette, then the raw
// samples), so that mutations reach the colour conversions as pixels too, not only as
// compressed data that seldom inflates.
// Png differs from LodePNG in its inflate (libdeflate for the pixel stream) and its own
// RGB-to-RGBA widening, which is what this compares. Its deliberate differences are allowed
// and checked to be no more than that:
//  - its size limit: an image over MAX_DECODED_BYTES is refused (its own code);
//  - it never reads text chunks, so a broken one fails only in LodePNG: then LodePNG without
//    text must agree with it;
//  - its budget for colour profiles, which a file can exceed only with a profile present.
#include <trefoilknots/image/Png.h>

#include <lodepng.h>

#include "tests/image/PngSamples.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace trefoil;

namespace {

struct Reference {
    unsigned error = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned char* pixels = nullptr;
    bool hasProfile = false;

    Reference(const std::uint8_t* bytes, std::size_t size, bool readText) {
        LodePNGState state;
        lodepng_state_init(&state);
        state.info_raw.colortype = LCT_RGBA;
        state.info_raw.bitdepth = 8;
        state.decoder.read_text_chunks = readText ? 1 : 0;
        // Only the header is looked at for a huge image: LodePNG has no limit of its own and
        // would allocate it, which tells nothing the size check below does not.
        error = lodepng_inspect(&width, &height, &state, bytes, size);
        if (!error && std::uint64_t{width} * height * 4 > Png::MAX_DECODED_BYTES) {
            error = Png::ERROR_IMAGE_TOO_LARGE;
        }
        if (!error) {
            error = lodepng_decode(&pixels, &width, &height, &state, bytes, size);
        }
        hasProfile = state.info_png.iccp_defined != 0;
        lodepng_state_cleanup(&state);
    }
    ~Reference() { std::free(pixels); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
};

bool samePixels(const Png& png, const Reference& reference) {
    return reference.error == 0 && png.getWidth() == int(reference.width) &&
           png.getHeight() == int(reference.height) &&
           std::memcmp(png.getData(), reference.pixels, png.getDataSize()) == 0;
}

// Aborts unless Png and LodePNG agree on the file.
void compare(const std::uint8_t* bytes, std::size_t size) {
    Png png;
    const bool ok = png.decode(bytes, size);
    const Reference plain(bytes, size, true);
    if (ok && samePixels(png, plain)) {
        return;
    }
    // Text is all plain LodePNG reads beyond Png: without it, LodePNG must agree exactly.
    const Reference withoutText(bytes, size, false);
    if (ok) {
        if (!samePixels(png, withoutText)) {
            std::abort();
        }
        return;
    }
    if (withoutText.error != 0) {
        return;
    }
    // Png failed where LodePNG succeeded: only its colour-profile budget may do that.
    if (png.getErrorMessage() != "Failed to decode PNG file [code:113]." ||
        !withoutText.hasProfile) {
        std::abort();
    }
}

// The image the bytes describe, encoded as it is (no conversion); empty if too short.
// Byte 0: colour type; 1: bit depth among the type's; 2, 3: width and height; 4: bit 0
// interlaced, bit 1 a transparent colour (the first pixel's, so that the pixels near it are
// what the mutations try). Then the raw samples, repeated to fill the image; a palette, always
// full so that every index is valid, takes its colours from the same bytes.
PngSamples::Bytes describedImage(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::size_t HEADER = 5;
    if (size <= HEADER) {
        return {};
    }
    static constexpr LodePNGColorType TYPES[] = {LCT_GREY, LCT_RGB, LCT_PALETTE, LCT_GREY_ALPHA,
                                                 LCT_RGBA};
    static constexpr unsigned DEPTHS[][5] = {
        {1, 2, 4, 8, 16}, {8, 16}, {1, 2, 4, 8}, {8, 16}, {8, 16}};
    static constexpr unsigned DEPTH_COUNT[] = {5, 2, 4, 2, 2};
    const unsigned type = bytes[0] % 5;
    const unsigned depth = DEPTHS[type][bytes[1] % DEPTH_COUNT[type]];
    const unsigned width = 1 + bytes[2] % 32;
    const unsigned height = 1 + bytes[3] % 8;
    const bool interlaced = bytes[4] & 1;
    const bool keyed = (bytes[4] & 2) && (TYPES[type] == LCT_GREY || TYPES[type] == LCT_RGB);

    LodePNGColorMode mode = lodepng_color_mode_make(TYPES[type], depth);
    PngSamples::Bytes raw(lodepng_get_raw_size(width, height, &mode));
    const std::uint8_t* data = bytes + HEADER;
    const std::size_t given = size - HEADER;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        raw[i] = data[i % given];
    }
    PngSamples::Palette palette;
    if (TYPES[type] == LCT_PALETTE) {
        palette.rgba.resize(std::size_t{4} << depth);
        for (std::size_t i = 0; i < palette.rgba.size(); ++i) {
            palette.rgba[i] = data[i % given];
        }
    }
    unsigned key[3] = {0, 0, 0};
    if (keyed) {
        // The first pixel's samples: grey is one, RGB three, each one or two bytes (sub-byte
        // grey is the top bits of the first byte).
        const unsigned channels = TYPES[type] == LCT_RGB ? 3 : 1;
        for (unsigned c = 0; c < channels; ++c) {
            key[c] = depth == 16  ? unsigned(raw[2 * c]) << 8 | raw[2 * c + 1]
                     : depth == 8 ? raw[c]
                                  : unsigned(raw[0]) >> (8 - depth);
        }
        if (channels == 1) {
            key[1] = key[2] = key[0];
        }
    }
    return PngSamples::encode(raw, width, height, TYPES[type], depth, interlaced,
                              TYPES[type] == LCT_PALETTE ? &palette : nullptr,
                              keyed ? key : nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    compare(bytes, size);
    const PngSamples::Bytes image = describedImage(bytes, size);
    if (!image.empty()) {
        compare(image.data(), image.size());
    }
    return 0;
}
