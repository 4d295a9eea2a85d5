#include <trefoilknots/image/Png.h>

#include <trefoilknots/files/RegularFileReader.h>
#include <trefoilknots/files/SafeFileWriter.h>

#include <libdeflate.h>
#include <lodepng.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

// Huge-page advice where the system has it (not on Windows).
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace trefoil {

namespace {

const char* const NO_ERROR_TEXT = "No error.";

// LodePNG's own numbers.
constexpr unsigned CODEC_OUT_OF_MEMORY = 83;
constexpr unsigned CODEC_WRONG_PIXEL_STREAM_SIZE = 91;
constexpr unsigned CODEC_OUTPUT_TOO_LARGE = 109;
constexpr unsigned CODEC_HOOK_FAILED = 110; // what it reports for any failure of our inflate
constexpr unsigned CODEC_ICC_TOO_LARGE = 113;

// LodePNG's own limits apply per chunk, so a file of many chunks could make it inflate for
// ever; one budget for the whole file bounds that. A real colour profile, the only such chunk
// we let it inflate, is far smaller.
constexpr std::size_t ANCILLARY_INFLATE_BUDGET = Png::MAX_ANCILLARY_INFLATE_BYTES;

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

// The pixel stream's buffer is fresh memory, written once from start to end: for a large
// image its first touch of each 4 KiB page (allocating and clearing it) costs as much as the
// inflate itself. Where the system gives huge pages on request, a 2 MiB page takes the place
// of 512 of those faults. Only advice: the memory is the same either way, and a system
// without huge pages ignores it.
void preferHugePages(void* buffer, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::size_t HUGE_PAGE = 2u << 20;
    if (size < HUGE_PAGE) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(buffer) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(buffer) + size + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)buffer;
    (void)size;
#endif
}

// What our inflate hook needs to know beyond LodePNG's arguments.
struct InflateContext {
    // The settings LodePNG passes with the pixel stream; text and colour-profile chunks come
    // with copies of their own.
    const LodePNGDecompressSettings* pixelSettings;
    std::size_t pixelStreamSize;
    // Bytes inflated so far from anything but the pixel stream, within ANCILLARY_INFLATE_BUDGET.
    std::size_t ancillaryInflated;
    // LodePNG's number for the last failure: the codec itself reports only CODEC_HOOK_FAILED.
    unsigned error;
};

// LodePNG's zlib hook. The pixel stream, whose exact size the header gives, goes through
// libdeflate in one call into a buffer of that size: far faster than LodePNG's inflate, and a
// stream that is shorter or longer fails at once, with LodePNG's number for it. Everything
// else goes through LodePNG's own inflate, as it would without the hook: text and
// colour-profile chunks, and a pixel stream libdeflate found broken, so that the user gets
// LodePNG's number for what is wrong with it; that stream is inflated no further than one byte
// past its size, so that no stream can make us allocate without bound. All the other streams
// of a file share ANCILLARY_INFLATE_BUDGET: one that would take it past that fails with
// LodePNG's number for a colour profile too large, the only kind of stream we let it inflate
// (text is never read).
unsigned inflateZlib(unsigned char** out, std::size_t* outSize, const unsigned char* in,
                     std::size_t inSize, const LodePNGDecompressSettings* settings) {
    auto* context = static_cast<InflateContext*>(const_cast<void*>(settings->custom_context));
    const bool pixels = settings == context->pixelSettings;
    if (pixels) {
        const std::size_t size = context->pixelStreamSize;
        auto* buffer = static_cast<unsigned char*>(std::malloc(size));
        if (buffer) {
            preferHugePages(buffer, size);
        }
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
    const std::size_t left = ANCILLARY_INFLATE_BUDGET - context->ancillaryInflated;
    // LodePNG's max_output_size 0 means "no limit": a spent budget must not turn into that.
    if (!pixels && left == 0) {
        context->error = CODEC_ICC_TOO_LARGE;
        return context->error;
    }
    own.max_output_size = pixels ? context->pixelStreamSize + 1 : left;
    unsigned error = lodepng_zlib_decompress(out, outSize, in, inSize, &own);
    if (error == CODEC_OUTPUT_TOO_LARGE) {
        error = pixels ? CODEC_WRONG_PIXEL_STREAM_SIZE : CODEC_ICC_TOO_LARGE;
    }
    if (!pixels) {
        context->ancillaryInflated += std::min(*outSize, left);
    }
    context->error = error;
    return error;
}

// 8-bit RGB to RGBA in place: `pixels` holds pixelCount RGB pixels at its start and has room
// for as many RGBA ones. Working from the last pixel back, each write lands at or beyond the
// bytes still to be read. A pixel of the file's transparent colour, if it names one, gets
// alpha 0.
void widenRgbInPlace(unsigned char* pixels, std::size_t pixelCount, const LodePNGColorMode& mode) {
    std::size_t i = pixelCount;
    if (!mode.key_defined) {
        // One four-byte load and store per pixel: the fourth byte loaded is the next pixel's
        // red, not yet overwritten, and is replaced by the alpha. The last pixel has no next
        // one inside the RGB pixels and is done byte by byte first.
        constexpr std::uint32_t ALPHA_BYTE =
            std::endian::native == std::endian::little ? 0xFF000000u : 0x000000FFu;
        if (i > 0) {
            const std::size_t last = i - 1;
            pixels[4 * last + 3] = 255;
            pixels[4 * last + 2] = pixels[3 * last + 2];
            pixels[4 * last + 1] = pixels[3 * last + 1];
            pixels[4 * last] = pixels[3 * last];
            i = last;
        }
        for (; i > 0; --i) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, pixels + 3 * (i - 1), 4);
            pixel |= ALPHA_BYTE;
            std::memcpy(pixels + 4 * (i - 1), &pixel, 4);
        }
    }
    for (; i > 0; --i) {
        const std::size_t p = i - 1;
        const unsigned char r = pixels[3 * p];
        const unsigned char g = pixels[3 * p + 1];
        const unsigned char b = pixels[3 * p + 2];
        const bool transparent =
            mode.key_defined && r == mode.key_r && g == mode.key_g && b == mode.key_b;
        pixels[4 * p + 3] = transparent ? 0 : 255;
        pixels[4 * p + 2] = b;
        pixels[4 * p + 1] = g;
        pixels[4 * p] = r;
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
    error = Error::None;
    codecError = 0;
    fileResult = FileResult();
}

bool Png::fail(Error what, std::string text) {
    error = what;
    errorMessage = std::move(text);
    return false;
}

bool Png::failDecode(unsigned code) {
    codecError = code;
    return fail(Error::Decode, "Failed to decode PNG file [code:" + std::to_string(code) + "].");
}

bool Png::read(const char* fileName) {
    init();
    if (!fileName) {
        return fail(Error::NoFileName, "File name is not defined (NULL pointer).");
    }
    const RegularFileReader::Contents file = RegularFileReader::read(fileName, MAX_FILE_BYTES);
    fileError = file.result.errorText();
    fileResult = file.result;
    if (file.result.step() == FileResult::Step::TooLarge) {
        // The file exists and could be opened; it is refused as an image, so the decode text
        // (with our own code) tells the user more than the open failure would.
        return failDecode(ERROR_FILE_TOO_LARGE);
    }
    if (!file.result || file.size == 0) {
        return fail(Error::OpenFailed, "Failed to open the PNG file to read.");
    }
    return decode(file.bytes.get(), file.size);
}

bool Png::decode(const unsigned char* bytes, std::size_t size) {
    init();
    LodePNGState state;
    lodepng_state_init(&state);
    state.info_raw.colortype = LCT_RGBA;
    state.info_raw.bitdepth = 8;
    // We need no text: unread, its chunks cost nothing but their CRC check, however many there
    // are (LodePNG would keep every one, and inflate the compressed ones).
    state.decoder.read_text_chunks = 0;
    state.decoder.remember_unknown_chunks = 0;

    // The decoder allocates the whole image before it looks at the pixel data, and it has no
    // size limit of its own, so a tiny file declaring a huge image would cost gigabytes.
    // The header alone is enough to refuse it.
    unsigned w = 0;
    unsigned h = 0;
    unsigned failure = lodepng_inspect(&w, &h, &state, bytes, size);
    if (!failure && exceedsTheLimit(w, h)) {
        failure = ERROR_IMAGE_TOO_LARGE;
    }
    bool widen = false;
    unsigned char* pixels = nullptr;
    if (!failure) {
        const LodePNGColorMode& stored = state.info_png.color;
        // 8-bit RGBA comes out as stored. 8-bit RGB only lacks its alpha, which one pass adds
        // far faster than the codec's general conversion. Every other form is the codec's work.
        widen = stored.colortype == LCT_RGB && stored.bitdepth == 8;
        state.decoder.color_convert = widen ? 0 : 1;
        InflateContext context{
            &state.decoder.zlibsettings,
            filteredSize(w, h, lodepng_get_bpp(&stored), state.info_png.interlace_method != 0), 0,
            0};
        state.decoder.zlibsettings.custom_zlib = inflateZlib;
        state.decoder.zlibsettings.custom_context = &context;
        failure = lodepng_decode(&pixels, &w, &h, &state, bytes, size);
        if (failure == CODEC_HOOK_FAILED && context.error != 0) {
            failure = context.error;
        }
    }
    Pixels decoded(pixels);
    const std::size_t pixelCount = std::size_t{w} * h;
    if (!failure && widen) {
        // Growing the codec's buffer rather than taking a new one: a large block grows by
        // remapping its pages, so only the added quarter is memory new to the process, and
        // the RGB pixels need no second pass through the cache.
        auto* grown = static_cast<unsigned char*>(std::realloc(decoded.get(), pixelCount * 4));
        if (grown) {
            (void)decoded.release();
            decoded.reset(grown);
            widenRgbInPlace(grown, pixelCount, state.info_png.color);
        } else {
            failure = CODEC_OUT_OF_MEMORY;
        }
    }
    lodepng_state_cleanup(&state);
    if (failure) {
        return failDecode(failure);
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
    if (!fileName) {
        errorMessage = NO_ERROR_TEXT;
        fileError.clear();
        fileResult = FileResult();
        codecError = 0;
        return fail(Error::NoFileNameOrPixels, "File name is not specified (NULL pointer).");
    }
    unsigned char* encoded = nullptr;
    std::size_t encodedSize = 0;
    const bool made = encodePixels(width, height, channelCount, pixels, encoded, encodedSize);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owner(encoded, &std::free);
    if (!made) {
        return false;
    }
    const FileResult written = SafeFileWriter::write(fileName, encoded, encodedSize);
    if (!written) {
        fileError = written.errorText();
        fileResult = written;
        return fail(Error::WriteFailed, "Failed to write the PNG file.");
    }
    return true;
}

bool Png::encode(int width, int height, int channelCount, const unsigned char* pixels,
                 std::vector<unsigned char>& bytes) {
    bytes.clear();
    unsigned char* encoded = nullptr;
    std::size_t encodedSize = 0;
    const bool made = encodePixels(width, height, channelCount, pixels, encoded, encodedSize);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owner(encoded, &std::free);
    if (made) {
        bytes.assign(encoded, encoded + encodedSize);
    }
    return made;
}

// What save and encode share: the checks, and the bytes in the codec's own buffer (freed by
// the caller, also on failure).
bool Png::encodePixels(int width, int height, int channelCount, const unsigned char* pixels,
                       unsigned char*& encoded, std::size_t& encodedSize) {
    errorMessage = NO_ERROR_TEXT;
    fileError.clear();
    error = Error::None;
    codecError = 0;
    fileResult = FileResult();
    if (!pixels) {
        return fail(Error::NoFileNameOrPixels, "File name is not specified (NULL pointer).");
    }
    // A negative size would turn into a huge unsigned one and read far past the pixels.
    if (width <= 0 || height <= 0) {
        return fail(Error::ZeroSize, "Zero width or height.");
    }
    if (channelCount != 4) {
        return fail(Error::NotRgba, "Png::save() currently supports 32-bit RGBA data.");
    }
    // What save writes, read must take back; and the encoder would only spend time and memory
    // on an image that read refuses.
    if (exceedsTheLimit(std::uint64_t(width), std::uint64_t(height))) {
        return fail(Error::ImageTooLarge, "Image too large: its RGBA pixels would take more than " +
                                              std::to_string(MAX_DECODED_BYTES >> 20) + " MiB.");
    }

    LodePNGState state;
    lodepng_state_init(&state);
    state.info_raw.colortype = LCT_RGBA;
    state.info_raw.bitdepth = 8;
    state.encoder.zlibsettings.windowsize = 2048;
    const unsigned failure =
        lodepng_encode(&encoded, &encodedSize, pixels, unsigned(width), unsigned(height), &state);
    lodepng_state_cleanup(&state);
    if (failure) {
        codecError = failure;
        return fail(Error::Encode,
                    "Failed to encode PNG data [code:" + std::to_string(failure) + "].");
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
