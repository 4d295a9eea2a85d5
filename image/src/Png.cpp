#include <trefoilknots/image/Png.h>

#include <trefoilknots/files/RegularFileReader.h>
#include <trefoilknots/files/SafeFileWriter.h>

#include <libdeflate.h>
#include <lodepng.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

namespace trefoil {

namespace {

const char* const NO_ERROR_TEXT = "No error.";

// LodePNG's own numbers.
constexpr unsigned CODEC_OUT_OF_MEMORY = 83;
constexpr unsigned CODEC_WRONG_PIXEL_STREAM_SIZE = 91;
constexpr unsigned CODEC_OUTPUT_TOO_LARGE = 109;
constexpr unsigned CODEC_HOOK_FAILED = 110; // what it reports for any failure of our inflate

// Bytes the pixel stream inflates to: each row is a filter byte and its packed samples; an
// interlaced image is seven such sub-images (Adam7), and an empty one has no rows at all.
std::size_t filteredSize(unsigned width, unsigned height, unsigned bitsPerPixel, bool interlaced) {
    const auto rows = [bitsPerPixel](std::size_t w, std::size_t h) -> std::size_t {
        return w == 0 || h == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8);
    };
    if (!interlaced) {
        return rows(width, height);
    }
    static constexpr unsigned START_X[7] = {0, 4, 0, 2, 0, 1, 0};
    static constexpr unsigned START_Y[7] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr unsigned STEP_X[7] = {8, 8, 4, 4, 2, 2, 1};
    static constexpr unsigned STEP_Y[7] = {8, 8, 8, 4, 4, 2, 2};
    const auto count = [](unsigned size, unsigned start, unsigned step) -> std::size_t {
        return size > start ? (std::size_t{size} - start + step - 1) / step : 0;
    };
    std::size_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        total += rows(count(width, START_X[pass], STEP_X[pass]),
                      count(height, START_Y[pass], STEP_Y[pass]));
    }
    return total;
}

// What our inflate hook needs to know beyond LodePNG's arguments.
struct InflateContext {
    // The settings LodePNG passes with the pixel stream; text and colour-profile chunks come
    // with copies of their own.
    const LodePNGDecompressSettings* pixelSettings;
    std::size_t pixelStreamSize;
    // LodePNG's number for the last failure: the codec itself reports only CODEC_HOOK_FAILED.
    unsigned error;
};

// LodePNG's zlib hook. The pixel stream, whose exact size the header gives, goes through
// libdeflate in one call into a buffer of that size: far faster than LodePNG's inflate, and a
// stream that is shorter or longer fails at once, with LodePNG's number for it. Everything
// else goes through LodePNG's own inflate, as it would without the hook: text and
// colour-profile chunks, and a pixel stream libdeflate found broken, so that the user gets
// LodePNG's number for what is wrong with it; that stream is inflated no further than one byte
// past its size, so that no stream can make us allocate without bound.
unsigned inflateZlib(unsigned char** out, std::size_t* outSize, const unsigned char* in,
                     std::size_t inSize, const LodePNGDecompressSettings* settings) {
    auto* context = static_cast<InflateContext*>(const_cast<void*>(settings->custom_context));
    const bool pixels = settings == context->pixelSettings;
    if (pixels) {
        const std::size_t size = context->pixelStreamSize;
        auto* buffer = static_cast<unsigned char*>(std::malloc(size));
        libdeflate_decompressor* inflater = buffer ? libdeflate_alloc_decompressor() : nullptr;
        if (!inflater) {
            std::free(buffer);
            context->error = CODEC_OUT_OF_MEMORY;
            return context->error;
        }
        const libdeflate_result result =
            libdeflate_zlib_decompress(inflater, in, inSize, buffer, size, nullptr);
        libdeflate_free_decompressor(inflater);
        if (result == LIBDEFLATE_SUCCESS) {
            *out = buffer;
            *outSize = size;
            return 0;
        }
        std::free(buffer);
        if (result == LIBDEFLATE_SHORT_OUTPUT || result == LIBDEFLATE_INSUFFICIENT_SPACE) {
            context->error = CODEC_WRONG_PIXEL_STREAM_SIZE;
            return context->error;
        }
    }
    LodePNGDecompressSettings own = *settings;
    own.custom_zlib = nullptr;
    own.custom_context = nullptr;
    if (pixels) {
        own.max_output_size = context->pixelStreamSize + 1;
    }
    unsigned error = lodepng_zlib_decompress(out, outSize, in, inSize, &own);
    if (pixels && error == CODEC_OUTPUT_TOO_LARGE) {
        error = CODEC_WRONG_PIXEL_STREAM_SIZE;
    }
    context->error = error;
    return error;
}

// 8-bit RGB to RGBA; a pixel of the file's transparent colour, if it names one, gets alpha 0.
void widenRgb(const unsigned char* rgb, std::size_t pixelCount, const LodePNGColorMode& mode,
              unsigned char* rgba) {
    std::size_t i = 0;
    if (!mode.key_defined) {
        // One four-byte load and store per pixel: the fourth byte loaded is the next pixel's
        // red, replaced by the alpha. The last pixel has no next one to load from and is done
        // byte by byte below.
        constexpr std::uint32_t ALPHA_BYTE =
            std::endian::native == std::endian::little ? 0xFF000000u : 0x000000FFu;
        for (; i + 1 < pixelCount; ++i) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, rgb + 3 * i, 4);
            pixel |= ALPHA_BYTE;
            std::memcpy(rgba + 4 * i, &pixel, 4);
        }
    }
    for (; i < pixelCount; ++i) {
        const unsigned char* in = rgb + 3 * i;
        unsigned char* out = rgba + 4 * i;
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        const bool transparent =
            mode.key_defined && in[0] == mode.key_r && in[1] == mode.key_g && in[2] == mode.key_b;
        out[3] = transparent ? 0 : 255;
    }
}

// The one size test of both directions, so that read takes back whatever save wrote. The
// pixel count of two 32-bit sides always fits in 64 bits; their byte count need not (a header
// may declare 2^31 x 2^31, whose four bytes a pixel make 2^64).
bool exceedsTheLimit(std::uint64_t width, std::uint64_t height) {
    return width * height > Png::MAX_DECODED_BYTES / 4;
}

} // namespace

Png::Png() : width(0), height(0), bitCount(0), dataSize(0), errorMessage(NO_ERROR_TEXT) {}

Png::~Png() = default;

void Png::FreePixels::operator()(unsigned char* pixels) const {
    std::free(pixels);
}

void Png::init() {
    width = 0;
    height = 0;
    bitCount = 0;
    dataSize = 0;
    data.reset();
    errorMessage = NO_ERROR_TEXT;
    fileError.clear();
}

bool Png::failDecode(unsigned code) {
    errorMessage = "Failed to decode PNG file [code:" + std::to_string(code) + "].";
    return false;
}

bool Png::read(const char* fileName) {
    init();
    if (!fileName) {
        errorMessage = "File name is not defined (NULL pointer).";
        return false;
    }
    const RegularFileReader::Contents file = RegularFileReader::read(fileName, MAX_FILE_BYTES);
    fileError = file.result.errorText();
    if (file.result.step() == FileResult::Step::TooLarge) {
        // The file exists and could be opened; it is refused as an image, so the decode text
        // (with our own code) tells the user more than the open failure would.
        return failDecode(ERROR_FILE_TOO_LARGE);
    }
    if (!file.result || file.size == 0) {
        errorMessage = "Failed to open the PNG file to read.";
        return false;
    }
    return decode(file.bytes.get(), file.size);
}

bool Png::decode(const unsigned char* bytes, std::size_t size) {
    init();
    LodePNGState state;
    lodepng_state_init(&state);
    state.info_raw.colortype = LCT_RGBA;
    state.info_raw.bitdepth = 8;

    // The decoder allocates the whole image before it looks at the pixel data, and it has no
    // size limit of its own, so a tiny file declaring a huge image would cost gigabytes.
    // The header alone is enough to refuse it.
    unsigned w = 0;
    unsigned h = 0;
    unsigned error = lodepng_inspect(&w, &h, &state, bytes, size);
    if (!error && exceedsTheLimit(w, h)) {
        error = ERROR_IMAGE_TOO_LARGE;
    }
    bool widen = false;
    unsigned char* pixels = nullptr;
    if (!error) {
        const LodePNGColorMode& stored = state.info_png.color;
        // 8-bit RGBA comes out as stored. 8-bit RGB only lacks its alpha, which one pass adds
        // far faster than the codec's general conversion. Every other form is the codec's work.
        widen = stored.colortype == LCT_RGB && stored.bitdepth == 8;
        state.decoder.color_convert = widen ? 0 : 1;
        InflateContext context{
            &state.decoder.zlibsettings,
            filteredSize(w, h, lodepng_get_bpp(&stored), state.info_png.interlace_method != 0), 0};
        state.decoder.zlibsettings.custom_zlib = inflateZlib;
        state.decoder.zlibsettings.custom_context = &context;
        error = lodepng_decode(&pixels, &w, &h, &state, bytes, size);
        if (error == CODEC_HOOK_FAILED && context.error != 0) {
            error = context.error;
        }
    }
    Pixels decoded(pixels);
    const std::size_t pixelCount = std::size_t{w} * h;
    if (!error && widen) {
        Pixels rgba(static_cast<unsigned char*>(std::malloc(pixelCount * 4)));
        if (rgba) {
            widenRgb(decoded.get(), pixelCount, state.info_png.color, rgba.get());
            decoded = std::move(rgba); // the RGB pixels go here
        } else {
            error = CODEC_OUT_OF_MEMORY;
        }
    }
    lodepng_state_cleanup(&state);
    if (error) {
        return failDecode(error);
    }
    // The codec's buffer (or the widened one) becomes our storage: no copy.
    data = std::move(decoded);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    bitCount = 32;
    dataSize = pixelCount * 4;
    return true;
}

bool Png::save(const char* fileName, int width, int height, int channelCount,
               const unsigned char* pixels) {
    errorMessage = NO_ERROR_TEXT;
    fileError.clear();
    if (!fileName || !pixels) {
        errorMessage = "File name is not specified (NULL pointer).";
        return false;
    }
    // A negative size would turn into a huge unsigned one and read far past the pixels.
    if (width <= 0 || height <= 0) {
        errorMessage = "Zero width or height.";
        return false;
    }
    if (channelCount != 4) {
        errorMessage = "Png::save() currently supports 32-bit RGBA data.";
        return false;
    }
    // What save writes, read must take back; and the encoder would only spend time and memory
    // on an image that read refuses.
    if (exceedsTheLimit(std::uint64_t(width), std::uint64_t(height))) {
        errorMessage = "Image too large: its RGBA pixels would take more than " +
                       std::to_string(MAX_DECODED_BYTES >> 20) + " MiB.";
        return false;
    }

    LodePNGState state;
    lodepng_state_init(&state);
    state.info_raw.colortype = LCT_RGBA;
    state.info_raw.bitdepth = 8;
    state.encoder.zlibsettings.windowsize = 2048;
    unsigned char* encoded = nullptr;
    std::size_t encodedSize = 0;
    const unsigned error =
        lodepng_encode(&encoded, &encodedSize, pixels, unsigned(width), unsigned(height), &state);
    lodepng_state_cleanup(&state);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owner(encoded, &std::free);
    if (error) {
        errorMessage = "Failed to encode PNG data [code:" + std::to_string(error) + "].";
        return false;
    }
    const FileResult written = SafeFileWriter::write(fileName, encoded, encodedSize);
    if (!written) {
        errorMessage = "Failed to write the PNG file.";
        fileError = written.errorText();
        return false;
    }
    return true;
}

void Png::printSelf() const {
    std::cout << "===== Png =====\n"
              << "Width: " << width << " pixels\n"
              << "Height: " << height << " pixels\n"
              << "Bit Count: " << bitCount << " bits\n"
              << "Data Size: " << dataSize << " bytes\n"
              << std::endl;
}

} // namespace trefoil
