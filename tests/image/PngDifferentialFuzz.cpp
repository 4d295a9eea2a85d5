// libFuzzer target: Png::decode and plain LodePNG decoding to 8-bit RGBA agree on any bytes:
// both succeed or both fail, and when they succeed they give the same size and pixels.
// Png differs from LodePNG in its inflate (libdeflate for the pixel stream) and its own
// RGB-to-RGBA widening, which is what this compares. Its deliberate differences are allowed
// and checked to be no more than that:
//  - its size limit: an image over MAX_DECODED_BYTES is refused (its own code);
//  - it never reads text chunks, so a broken one fails only in LodePNG: then LodePNG without
//    text must agree with it;
//  - its budget for colour profiles, which a file can exceed only with a profile present.
#include <trefoilknots/image/Png.h>

#include <lodepng.h>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Png png;
    const bool ok = png.decode(bytes, size);
    const Reference plain(bytes, size, true);
    if (ok && samePixels(png, plain)) {
        return 0;
    }
    // Text is all plain LodePNG reads beyond Png: without it, LodePNG must agree exactly.
    const Reference withoutText(bytes, size, false);
    if (ok) {
        if (!samePixels(png, withoutText)) {
            std::abort();
        }
        return 0;
    }
    if (withoutText.error != 0) {
        return 0;
    }
    // Png failed where LodePNG succeeded: only its colour-profile budget may do that.
    if (png.getErrorMessage() != "Failed to decode PNG file [code:113]." ||
        !withoutText.hasProfile) {
        std::abort();
    }
    return 0;
}
