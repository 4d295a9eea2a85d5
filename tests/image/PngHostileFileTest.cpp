// Files made to cost the decoder time or memory beyond their pixels: chunks that inflate to far
// more than the file (text and colour-profile bombs), millions of tiny chunks, a pixel stream
// only LodePNG's own inflate takes, and the one colour a file marks transparent. Each fixture is
// made here, small in memory; the costly reads run in a child, whose peak memory is measured.
#include <trefoilknots/image/Png.h>

#include "tests/image/PngSamples.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <lodepng.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/wait.h>

using namespace trefoil;

namespace fs = std::filesystem;
using Bytes = PngSamples::Bytes;

namespace {

const std::string NO_ERROR_TEXT = "No error.";
constexpr std::size_t MIB = 1u << 20;

// A zlib stream of `size` zero bytes: about a thousandth of their size.
Bytes zeros(std::size_t size) {
    const Bytes data(size, 0);
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    Bytes stream(libdeflate_zlib_compress_bound(compressor, size));
    stream.resize(
        libdeflate_zlib_compress(compressor, data.data(), size, stream.data(), stream.size()));
    libdeflate_free_compressor(compressor);
    return stream;
}

Bytes concat(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A 1 x 1 image with `count` copies of one chunk after its header, then `last`.
Bytes withCopies(const Bytes& chunk, std::size_t count, const Bytes& last = {}) {
    const Bytes image = PngSamples::encodeRgba({10, 20, 30, 40}, 1, 1);
    const std::size_t headerEnd = 8 + 25;
    Bytes file(image.begin(), image.begin() + headerEnd);
    file.reserve(image.size() + chunk.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    file.insert(file.end(), last.begin(), last.end());
    file.insert(file.end(), image.begin() + headerEnd, image.end());
    return file;
}

// Chunk data: a keyword and what follows it.
Bytes compressedText(const Bytes& stream) { // zTXt: keyword, method 0, the stream
    return PngSamples::chunk("zTXt", concat({'k', 0, 0}, stream));
}
Bytes compressedInternationalText(const Bytes& stream) { // iTXt: keyword, compressed, method 0,
    return PngSamples::chunk("iTXt", concat({'k', 0, 1, 0, 0, 0}, stream)); // no language tags
}
Bytes colourProfile(const Bytes& stream) { // iCCP: name, method 0, the stream
    return PngSamples::chunk("iCCP", concat({'p', 0, 0}, stream));
}

struct Measured {
    bool decodedAsExpected;
    std::size_t peakGrowthMib; // the resident set read added at its peak
    std::chrono::milliseconds time;
};

// A line "NAME: N kB" of /proc/self/status, in KiB; -1 if missing.
long statusKib(const char* name) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long kib = -1;
    char line[256];
    const std::size_t length = std::strlen(name);
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
            kib = std::strtol(line + length + 1, nullptr, 10);
        }
    }
    if (status) {
        std::fclose(status);
    }
    return kib;
}

// Reads the file in a child (which may not take longer than 20 s) and measures it. The
// child first gives back the free memory it inherited, which the read could otherwise reuse
// unseen, and starts its peak afresh.
Measured readInAChild(const fs::path& file, const std::string& expectedMessage) {
    constexpr int WRONG_RESULT = 255;
    const auto start = std::chrono::steady_clock::now();
    ChildProcess::Options options;
    options.timeout = std::chrono::seconds(20);
    const ChildProcess::Result result = ChildProcess::run(
        [&] {
            malloc_trim(0);
            std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
            if (!clear || std::fputs("5", clear) < 0 || std::fclose(clear) != 0) {
                return ChildProcess::SETUP_FAILED; // cannot reset the peak
            }
            const long before = statusKib("VmRSS");
            Png png;
            // The message says which way it went.
            (void)png.read(file.c_str());
            const long peak = statusKib("VmHWM");
            if (png.getErrorMessage() != expectedMessage || before < 0 || peak < before) {
                return WRONG_RESULT;
            }
            return int(std::min<long>(WRONG_RESULT - 1, (peak - before) >> 10));
        },
        options);
    const auto time = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_FALSE(result.timedOut) << file;
    EXPECT_FALSE(result.exitedWith(ChildProcess::SETUP_FAILED));
    const bool exited = !result.timedOut && WIFEXITED(result.status);
    const int status = exited ? WEXITSTATUS(result.status) : WRONG_RESULT;
    return {status != WRONG_RESULT, std::size_t(status), time};
}

class PngHostileFiles : public testing::Test {
protected:
    TestFolder scratch{"png_hostile"};
    const fs::path& folder = scratch.path();
};

} // namespace

// Whatever chunks a file adds to its pixels, reading it costs no more than the file, a fixed
// amount and one colour-profile budget. Text is never inflated or kept; profiles share one
// budget for the file, so that a file over it is refused with LodePNG's "ICC profile too large"
// at once, whatever the number of chunks. (Before: 64 zTXt chunks of 16 MB each took 3 s and
// 1 GB; 64 colour profiles of 16 MB, 2 s.)
TEST_F(PngHostileFiles, AncillaryChunksCostAFixedAmount) {
    const Bytes sixteenMib = zeros(16 * MIB);
    const std::string tooLarge = PngSamples::decodeFailure(113);
    // Made one at a time, so that the test holds only the file it reads. A file with a profile
    // may cost the profile: up to twice the budget, since LodePNG's output doubles as it grows,
    // and under the sanitizer every smaller buffer before it waits in quarantine.
    enum Chunks { TEXT, PROFILE };
    const struct {
        const char* name;
        std::function<Bytes()> file;
        std::string message;
        Chunks chunks;
    } cases[] = {
        {"64 zTXt chunks of 16 MiB", [&] { return withCopies(compressedText(sixteenMib), 64); },
         NO_ERROR_TEXT, TEXT},
        {"64 iTXt chunks of 16 MiB",
         [&] { return withCopies(compressedInternationalText(sixteenMib), 64); }, NO_ERROR_TEXT,
         TEXT},
        {"1,000,000 tEXt chunks",
         [] {
             return withCopies(PngSamples::chunk("tEXt", {'k', 0, 'v'}), 1000000);
         },
         NO_ERROR_TEXT, TEXT},
        {"one colour profile of exactly the budget",
         [&] { return withCopies(colourProfile(sixteenMib), 1); }, NO_ERROR_TEXT, PROFILE},
        {"two colour profiles of 9 MiB",
         [] { return withCopies(colourProfile(zeros(9 * MIB)), 2); }, tooLarge, PROFILE},
        {"64 colour profiles of 16 MiB", [&] { return withCopies(colourProfile(sixteenMib), 64); },
         tooLarge, PROFILE},
        // The budget spent in many small steps: to the byte, one step past it, far past it.
        {"4096 colour profiles of 4 KiB, the budget exactly",
         [] { return withCopies(colourProfile(zeros(4096)), 4096); }, NO_ERROR_TEXT, PROFILE},
        {"4097 colour profiles of 4 KiB",
         [] { return withCopies(colourProfile(zeros(4096)), 4097); }, tooLarge, PROFILE},
        {"4095 colour profiles of 4 KiB and one of 4097 bytes",
         [] { return withCopies(colourProfile(zeros(4096)), 4095, colourProfile(zeros(4097))); },
         tooLarge, PROFILE},
        {"50,000 colour profiles of 4 KiB",
         [] { return withCopies(colourProfile(zeros(4096)), 50000); }, tooLarge, PROFILE},
        {"1000 colour profiles of 1 KiB",
         [] { return withCopies(colourProfile(zeros(1024)), 1000); }, NO_ERROR_TEXT, PROFILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / "chunks.png";
        std::size_t fileSize = 0;
        {
            const Bytes bytes = c.file();
            fileSize = bytes.size();
            TestFolder::writeFile(file, bytes);
        }
        const Measured read = readInAChild(file, c.message);
        EXPECT_TRUE(read.decodedAsExpected) << "expected: " << c.message;
        // The file itself, room for the allocator (and the sanitizer's shadow memory), and the
        // profile's cost where there is one.
        const std::size_t profileMib = c.chunks == TEXT ? 0 : 2 * 16 + 32;
        const std::size_t boundMib = fileSize / MIB + 24 + profileMib;
        EXPECT_LE(read.peakGrowthMib, boundMib);
        EXPECT_LT(read.time, std::chrono::seconds(2));
        std::printf("%s: %zu KiB file, peak %zu MiB more, %lld ms\n", c.name, fileSize >> 10,
                    read.peakGrowthMib, (long long)read.time.count());
    }
}

namespace {

// Deflate's bit order: values from their lowest bit, Huffman codes from their highest.
class BitWriter {
public:
    void value(unsigned bits, int count) {
        for (int i = 0; i < count; ++i) {
            bit((bits >> i) & 1);
        }
    }
    void code(unsigned bits, int length) {
        for (int i = length - 1; i >= 0; --i) {
            bit((bits >> i) & 1);
        }
    }
    Bytes finish() { return bytes; }

private:
    void bit(unsigned b) {
        if (used == 0) {
            bytes.push_back(0);
        }
        bytes.back() |= static_cast<unsigned char>(b << used);
        used = (used + 1) % 8;
    }
    Bytes bytes;
    int used = 0;
};

// A zlib stream of one dynamic block whose distance code is a single code word of 2 bits: an
// incomplete code, which libdeflate refuses and LodePNG's inflate takes. The literal/length
// code has four 2-bit words: literal 0 (00), literal 255 (01), end of block (10) and length 258
// (11). The block holds the given literals, then `repeats` copies of the last 258 bytes back
// by one (each 4 bits long: a stream that grows 500-fold), then its end. The Adler-32 is of
// `literals` alone, right only when there are no repeats.
Bytes incompleteDistanceCode(const Bytes& literals, std::size_t repeats) {
    BitWriter out;
    out.value(1, 1);  // last block
    out.value(2, 2);  // dynamic codes
    out.value(29, 5); // 286 literal/length codes
    out.value(0, 5);  // 1 distance code
    out.value(12, 4); // 16 code-length codes, up to the one for length 2
    // Code lengths in their transmitted order 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3,
    // 13, 2: only 18 (runs of zeros) and 2 are used, each one bit long (2 is 0, 18 is 1).
    for (int i = 0; i < 16; ++i) {
        out.value(i == 2 || i == 15 ? 1 : 0, 3);
    }
    const auto length2 = [&out] { out.code(0, 1); };
    const auto zeroRun = [&out](unsigned count) { // 11 to 138
        out.code(1, 1);
        out.value(count - 11, 7);
    };
    length2();    // literal 0
    zeroRun(138); // 1 to 138
    zeroRun(116); // 139 to 254
    length2();    // literal 255
    length2();    // end of block
    zeroRun(28);  // 257 to 284
    length2();    // length 258
    length2();    // distance 1, the only distance code
    for (const unsigned char literal : literals) {
        out.code(literal == 0 ? 0 : 1, 2);
    }
    for (std::size_t i = 0; i < repeats; ++i) {
        out.code(3, 2); // length 258
        out.code(0, 2); // distance 1
    }
    out.code(2, 2);
    Bytes stream = {0x78, 0x01};
    const Bytes block = out.finish();
    stream.insert(stream.end(), block.begin(), block.end());
    const std::uint32_t adler = libdeflate_adler32(1, literals.data(), literals.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        stream.push_back(static_cast<unsigned char>(adler >> shift));
    }
    return stream;
}

} // namespace

// A pixel stream libdeflate refuses goes through LodePNG's own inflate, for LodePNG's verdict:
// a good one decodes to its pixels, and one that inflates far beyond its image is cut off one
// byte past it, so that memory does not grow with the file (before the cut: 102 MiB from a
// 150 KB file). Both premises are pinned: libdeflate refuses the stream, LodePNG takes it.
TEST_F(PngHostileFiles, PixelStreamsOnlyLodePngTakesAreDecodedCapped) {
    const Bytes pixelRow = {0, 0, 255, 0, 255}; // filter byte, then one RGBA pixel
    const Bytes good = incompleteDistanceCode(pixelRow, 0);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    Bytes out(pixelRow.size());
    EXPECT_EQ(libdeflate_zlib_decompress(inflater, good.data(), good.size(), out.data(), out.size(),
                                         nullptr),
              LIBDEFLATE_BAD_DATA);
    libdeflate_free_decompressor(inflater);
    unsigned char* inflated = nullptr;
    std::size_t inflatedSize = 0;
    EXPECT_EQ(lodepng_zlib_decompress(&inflated, &inflatedSize, good.data(), good.size(),
                                      &lodepng_default_decompress_settings),
              0u);
    EXPECT_EQ(Bytes(inflated, inflated + inflatedSize), pixelRow);
    std::free(inflated);

    Png png;
    const Bytes goodFile = PngSamples::withPixelStream(1, 1, LCT_RGBA, 8, good);
    ASSERT_TRUE(png.decode(goodFile.data(), goodFile.size())) << png.getErrorMessage();
    EXPECT_EQ(Bytes(png.getData(), png.getData() + 4), (Bytes{0, 255, 0, 255}));

    for (const std::size_t repeats : {30000u, 300000u}) { // 15 KB and 150 KB files
        SCOPED_TRACE(repeats);
        const Bytes file =
            PngSamples::withPixelStream(1, 1, LCT_RGBA, 8, incompleteDistanceCode({0}, repeats));
        const fs::path path = folder / "long.png";
        TestFolder::writeFile(path, file);
        const Measured read = readInAChild(path, PngSamples::decodeFailure(91));
        EXPECT_TRUE(read.decodedAsExpected);
        EXPECT_LE(read.peakGrowthMib, 8u);
        EXPECT_LT(read.time, std::chrono::seconds(2));
    }
}

// An RGB file's transparent colour is matched on all three channels: the key is transparent,
// the key with blue or red one higher is opaque.
TEST(PngColourKey, OnlyTheExactKeyIsTransparent) {
    const unsigned key[3] = {10, 20, 30};
    const Bytes file = PngSamples::encode({10, 20, 30, 10, 20, 31, 11, 20, 30}, 3, 1, LCT_RGB, 8,
                                          false, nullptr, key);
    Png png;
    ASSERT_TRUE(png.decode(file.data(), file.size())) << png.getErrorMessage();
    EXPECT_EQ(Bytes(png.getData(), png.getData() + png.getDataSize()),
              (Bytes{10, 20, 30, 0, 10, 20, 31, 255, 11, 20, 30, 255}));
}
