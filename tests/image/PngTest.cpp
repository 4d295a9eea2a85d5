#include <trefoilknots/image/Png.h>

#include "tests/image/PngSamples.h"
#ifndef _WIN32
#include "tests/support/ChildProcess.h"
#endif
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace trefoil;

namespace fs = std::filesystem;
using Bytes = PngSamples::Bytes;

namespace {

const std::string NO_ERROR_TEXT = "No error.";
const std::string OPEN_FAILURE = "Failed to open the PNG file to read.";
const std::string TOO_LARGE = "Image too large: its RGBA pixels would take more than 256 MiB.";
const std::string WRITE_FAILURE = "Failed to write the PNG file.";

constexpr auto entries = &TestFolder::entries;
constexpr auto readFile = &TestFolder::readFile;
constexpr auto writeFile = &TestFolder::writeFile;

void expectEmpty(const Png& png) {
    EXPECT_EQ(png.getWidth(), 0);
    EXPECT_EQ(png.getHeight(), 0);
    EXPECT_EQ(png.getBitCount(), 0);
    EXPECT_EQ(png.getDataSize(), 0u);
    EXPECT_EQ(png.getData(), nullptr);
}

void expectImage(const Png& png, int width, int height, const Bytes& rgba) {
    EXPECT_EQ(png.getErrorMessage(), NO_ERROR_TEXT);
    EXPECT_EQ(png.getWidth(), width);
    EXPECT_EQ(png.getHeight(), height);
    EXPECT_EQ(png.getBitCount(), 32);
    ASSERT_EQ(png.getDataSize(), std::size_t(width) * height * 4);
    ASSERT_NE(png.getData(), nullptr);
    if (!rgba.empty()) {
        EXPECT_EQ(Bytes(png.getData(), png.getData() + png.getDataSize()), rgba);
    }
}

class PngFiles : public testing::Test {
protected:
    TestFolder scratch{"png_test"};
    const fs::path& folder = scratch.path();
};

} // namespace

TEST(Png, NewObjectIsEmptyAndPrintsZeros) {
    Png png;
    expectEmpty(png);
    EXPECT_EQ(png.getErrorMessage(), NO_ERROR_TEXT);
    testing::internal::CaptureStdout();
    png.printSelf();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "===== Png =====\n"
                                                      "Width: 0 pixels\n"
                                                      "Height: 0 pixels\n"
                                                      "Bit Count: 0 bits\n"
                                                      "Data Size: 0 bytes\n"
                                                      "\n");
}

// Every case through the file path (read) and the memory path (decode): same state, same text.
TEST_F(PngFiles, DecodeTable) {
    const fs::path file = folder / "case.png";
    for (const PngSamples::DecodeCase& c : PngSamples::decodeCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty()) << "the sample could not be encoded";
        writeFile(file, c.bytes);
        const bool expectOk = c.errorMessage == NO_ERROR_TEXT;

        Png fromFile;
        EXPECT_EQ(fromFile.read(file.string().c_str()), expectOk);
        EXPECT_EQ(fromFile.getErrorMessage(), c.errorMessage);
        Png fromMemory;
        EXPECT_EQ(fromMemory.decode(c.bytes.data(), c.bytes.size()), expectOk);
        EXPECT_EQ(fromMemory.getErrorMessage(), c.errorMessage);
        for (const Png* png : {&fromFile, &fromMemory}) {
            if (expectOk) {
                expectImage(*png, c.width, c.height, c.rgba);
            } else {
                expectEmpty(*png);
            }
        }
    }
}

// The pixels must be exactly what LodePNG's own conversion to 8-bit RGBA gives, for every
// colour type and depth, plain and interlaced, with and without transparency: sizes with
// partial bytes per row, uneven and empty Adam7 passes.
TEST(Png, DecodesLikeLodePngsRgbaConversion) {
    const struct {
        LodePNGColorType type;
        std::vector<unsigned> depths;
    } modes[] = {
        {LCT_GREY, {1, 2, 4, 8, 16}}, {LCT_RGB, {8, 16}},  {LCT_PALETTE, {1, 2, 4, 8}},
        {LCT_GREY_ALPHA, {8, 16}},    {LCT_RGBA, {8, 16}},
    };
    const struct { unsigned width, height; } sizes[] = {{1, 1}, {3, 2}, {13, 11}, {37, 5}};
    unsigned seed = 1;
    for (const auto& mode : modes) {
        for (unsigned depth : mode.depths) {
            for (const auto& size : sizes) {
                for (bool interlaced : {false, true}) {
                    for (bool transparency : {false, true}) {
                        if (transparency &&
                            (mode.type == LCT_GREY_ALPHA || mode.type == LCT_RGBA)) {
                            continue; // alpha of their own, no tRNS allowed
                        }
                        SCOPED_TRACE(testing::Message()
                                     << "type " << mode.type << ", depth " << depth << ", "
                                     << size.width << " x " << size.height
                                     << (interlaced ? ", interlaced" : "")
                                     << (transparency ? ", tRNS" : ""));
                        LodePNGColorMode raw = lodepng_color_mode_make(mode.type, depth);
                        Bytes pixels(lodepng_get_raw_size(size.width, size.height, &raw));
                        for (unsigned char& b : pixels) {
                            seed = seed * 1103515245u + 12345u;
                            b = static_cast<unsigned char>(seed >> 16);
                        }
                        PngSamples::Palette palette;
                        if (mode.type == LCT_PALETTE) {
                            // Every index the noise can hold has a colour; the indices of
                            // 8-bit noise can all occur.
                            for (unsigned i = 0; i < (1u << depth); ++i) {
                                palette.rgba.insert(
                                    palette.rgba.end(),
                                    {static_cast<unsigned char>(i * 7),
                                     static_cast<unsigned char>(255 - i),
                                     static_cast<unsigned char>(i * 3),
                                     static_cast<unsigned char>(transparency ? i * 5 : 255)});
                            }
                        }
                        // The key is the first pixel's value, so that it matches somewhere.
                        unsigned key[3] = {0, 0, 0};
                        const bool keyed = transparency && mode.type != LCT_PALETTE;
                        if (keyed) {
                            const unsigned channels = mode.type == LCT_RGB ? 3 : 1;
                            for (unsigned c = 0; c < channels; ++c) {
                                key[c] = depth == 16  ? pixels[2 * c] << 8 | pixels[2 * c + 1]
                                         : depth == 8 ? pixels[c]
                                                      : pixels[0] >> (8 - depth);
                            }
                            if (channels == 1) {
                                key[1] = key[2] = key[0];
                            }
                        }
                        const Bytes file = PngSamples::encode(
                            pixels, size.width, size.height, mode.type, depth, interlaced,
                            mode.type == LCT_PALETTE ? &palette : nullptr, keyed ? key : nullptr);
                        ASSERT_FALSE(file.empty());

                        unsigned char* expected = nullptr;
                        unsigned w = 0;
                        unsigned h = 0;
                        ASSERT_EQ(lodepng_decode32(&expected, &w, &h, file.data(), file.size()),
                                  0u);
                        const Bytes reference(expected, expected + std::size_t{w} * h * 4);
                        std::free(expected);
                        if (keyed) {
                            EXPECT_EQ(reference[3], 0) << "the key does not match the first pixel";
                        }
                        Png png;
                        ASSERT_TRUE(png.decode(file.data(), file.size())) << png.getErrorMessage();
                        expectImage(png, int(w), int(h), reference);
                    }
                }
            }
        }
    }
}

#ifndef _WIN32
// FIFOs, sockets and /dev/zero are POSIX's; the reader's Windows tests refuse its pipes and
// devices.

// Only regular files are read: the others could block for ever (a FIFO without a writer) or
// never end (/dev/zero). The alarm turns a read that blocks into a failing test, not a hang.
TEST_F(PngFiles, ReadFailuresBeforeDecoding) {
    const fs::path empty = folder / "empty.png";
    writeFile(empty, {});
    const fs::path fifo = folder / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketFile = folder / "socket.png";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketFile.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketFile.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const struct {
        const char* name;
        const char* fileName;
        std::string message;
        Png::Error error = Png::Error::OpenFailed;
    } cases[] = {
        {"null name", nullptr, "File name is not defined (NULL pointer).", Png::Error::NoFileName},
        {"missing file", "no/such/file.png", OPEN_FAILURE},
        {"zero-byte file", empty.c_str(), OPEN_FAILURE},
        {"a folder", folder.c_str(), OPEN_FAILURE},
        {"a FIFO without a writer", fifo.c_str(), OPEN_FAILURE},
        {"an endless device", "/dev/zero", OPEN_FAILURE},
        {"a socket", socketFile.c_str(), OPEN_FAILURE},
    };
    ::alarm(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Png png;
        EXPECT_FALSE(png.read(c.fileName));
        EXPECT_EQ(png.getErrorMessage(), c.message);
        EXPECT_EQ(png.getError(), c.error);
        EXPECT_EQ(png.getCodecError(), 0u);
        // The file's own step and reason where there was a file to fail on.
        EXPECT_EQ(png.getFileResult().ok(),
                  c.fileName == nullptr || std::string(c.fileName) == empty.string());
        EXPECT_EQ(png.getFileResult().errorText(), png.getFileError());
        expectEmpty(png);
    }
    ::alarm(0);
    ::close(listener);
}

// A FIFO whose writer has sent a whole valid image is still not read: what the open found
// decides, not what the bytes are.
TEST_F(PngFiles, FifoWithAnImageIsRefused) {
    const fs::path fifo = folder / "fed.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK); // keeps the FIFO open
    ASSERT_GE(writer, 0);
    const Bytes image = PngSamples::encodeRgba({1, 2, 3, 4}, 1, 1);
    ASSERT_EQ(::write(writer, image.data(), image.size()), ssize_t(image.size()));
    ::alarm(10);
    Png png;
    EXPECT_FALSE(png.read(fifo.c_str()));
    ::alarm(0);
    EXPECT_EQ(png.getErrorMessage(), OPEN_FAILURE);
    expectEmpty(png);
    ::close(writer);
}

// A tiny file declaring a huge image must be refused from its header, not after allocating
// a gigabyte: the refusal is quick and carries our code, not a codec number.
#endif

TEST_F(PngFiles, HugeHeaderIsRefusedFast) {
    const fs::path file = folder / "huge.png";
    writeFile(file, PngSamples::headerOnly(16000, 16000));
    Png png;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(png.read(file.string().c_str()));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(100));
    EXPECT_EQ(png.getErrorMessage(), PngSamples::decodeFailure(Png::ERROR_IMAGE_TOO_LARGE));
    EXPECT_EQ(png.getError(), Png::Error::Decode);
    EXPECT_EQ(png.getCodecError(), Png::ERROR_IMAGE_TOO_LARGE);
    expectEmpty(png);
}

// A file too large to be an accepted image is refused before it is read (a sparse file: no
// disk space or time is spent on it).
TEST_F(PngFiles, HugeFileIsRefusedUnread) {
    const fs::path file = folder / "huge-file.png";
    writeFile(file, PngSamples::headerOnly(4, 4));
    fs::resize_file(file, Png::MAX_FILE_BYTES + 1);
    Png png;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(png.read(file.string().c_str()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(png.getErrorMessage(), PngSamples::decodeFailure(Png::ERROR_FILE_TOO_LARGE));
    EXPECT_EQ(png.getError(), Png::Error::Decode);
    EXPECT_EQ(png.getCodecError(), Png::ERROR_FILE_TOO_LARGE);
    EXPECT_EQ(png.getFileResult().step(), FileResult::Step::TooLarge);
    expectEmpty(png);
}

TEST_F(PngFiles, FailingReadAfterSuccessLeavesEmptyObject) {
    const fs::path good = folder / "good.png";
    writeFile(good, PngSamples::encodeRgba({1, 2, 3, 4, 5, 6, 7, 8}, 2, 1));
    const fs::path bad = folder / "bad.png";
    writeFile(bad, {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    const std::string badName = bad.string();
    for (const char* failing : {"missing.png", badName.c_str()}) {
        SCOPED_TRACE(failing);
        Png png;
        ASSERT_TRUE(png.read(good.string().c_str()));
        expectImage(png, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
        EXPECT_FALSE(png.read(failing));
        expectEmpty(png);
        EXPECT_NE(png.getErrorMessage(), NO_ERROR_TEXT);
        // And a later success works on the same object.
        EXPECT_TRUE(png.read(good.string().c_str()));
        expectImage(png, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    }
}

TEST_F(PngFiles, InitReturnsToTheConstructedState) {
    Png png;
    const Bytes bytes = PngSamples::encodeRgba(Bytes(16, 7), 2, 2);
    ASSERT_TRUE(png.decode(bytes.data(), bytes.size()));
    EXPECT_FALSE(png.decode(bytes.data(), 5));
    EXPECT_NE(png.getErrorMessage(), NO_ERROR_TEXT);
    png.init();
    expectEmpty(png);
    EXPECT_EQ(png.getErrorMessage(), NO_ERROR_TEXT);
}

// The checks in their order: a case failing two of them reports the first.
TEST_F(PngFiles, SaveRefusals) {
    const std::string name = (folder / "out.png").string();
    const unsigned char pixel[4] = {1, 2, 3, 4};
    const struct {
        const char* what;
        const char* fileName;
        int width, height, channels;
        const unsigned char* pixels;
        std::string message;
    } cases[] = {
        {"null name and zero width", nullptr, 0, 1, 4, pixel,
         "File name is not specified (NULL pointer)."},
        {"null pixels and zero width", name.c_str(), 0, 1, 4, nullptr,
         "File name is not specified (NULL pointer)."},
        {"zero width and 3 channels", name.c_str(), 0, 1, 3, pixel, "Zero width or height."},
        {"zero height", name.c_str(), 1, 0, 4, pixel, "Zero width or height."},
        {"negative width", name.c_str(), -1, 1, 4, pixel, "Zero width or height."},
        {"3 channels", name.c_str(), 1, 1, 3, pixel,
         "Png::save() currently supports 32-bit RGBA data."},
        // Refused from the sizes alone: the one pixel passed would be read far past its end.
        {"too large with 3 channels", name.c_str(), 16384, 4097, 3, pixel,
         "Png::save() currently supports 32-bit RGBA data."},
        {"too large with a negative height", name.c_str(), INT_MAX, -1, 4, pixel,
         "Zero width or height."},
        {"one row past the limit", name.c_str(), 16384, 4097, 4, pixel, TOO_LARGE},
        {"one pixel past the limit, one row", name.c_str(), (1 << 26) + 1, 1, 4, pixel, TOO_LARGE},
        {"one pixel past the limit, one column", name.c_str(), 1, (1 << 26) + 1, 4, pixel,
         TOO_LARGE},
        {"a byte count of 2^32, zero in 32 bits", name.c_str(), 65536, 16384, 4, pixel, TOO_LARGE},
        {"both sides at their largest", name.c_str(), INT_MAX, INT_MAX, 4, pixel, TOO_LARGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Png png;
        EXPECT_FALSE(png.save(c.fileName, c.width, c.height, c.channels, c.pixels));
        EXPECT_EQ(png.getErrorMessage(), c.message);
        // Encoding to memory refuses the same, in the same words and with the same code.
        Png memory;
        Bytes encoded = {1};
        EXPECT_FALSE(memory.encode(c.width, c.height, c.channels, c.pixels, encoded));
        EXPECT_TRUE(encoded.empty());
        if (c.fileName) {
            EXPECT_EQ(memory.getErrorMessage(), c.message);
        }
        EXPECT_EQ(png.getError(), c.message == "Zero width or height." ? Png::Error::ZeroSize
                                  : c.message == TOO_LARGE             ? Png::Error::ImageTooLarge
                                  : c.message.find("NULL") != std::string::npos
                                      ? Png::Error::NoFileNameOrPixels
                                      : Png::Error::NotRgba);
        EXPECT_EQ(png.getCodecError(), 0u);
        EXPECT_TRUE(entries(folder).empty());
    }
}

TEST_F(PngFiles, SaveChangesOnlyTheMessage) {
    const Bytes bytes = PngSamples::encodeRgba({9, 8, 7, 6}, 1, 1);
    Png png;
    ASSERT_TRUE(png.decode(bytes.data(), bytes.size()));
    const unsigned char other[4] = {1, 2, 3, 4};
    EXPECT_FALSE(png.save(nullptr, 1, 1, 4, other));
    EXPECT_EQ(png.getErrorMessage(), "File name is not specified (NULL pointer).");
    EXPECT_EQ(png.getWidth(), 1);
    EXPECT_EQ(png.getBitCount(), 32);
    EXPECT_EQ(Bytes(png.getData(), png.getData() + png.getDataSize()), (Bytes{9, 8, 7, 6}));
}

TEST_F(PngFiles, SaveThenReadGivesThePixelsBack) {
    // Every alpha value and odd sizes, so that a dropped channel, a flip or a colour
    // conversion in the encoder would show.
    const int width = 17;
    const int height = 15;
    Bytes pixels(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>(i * 37 + i / 5);
    }
    const fs::path file = folder / "round.png";
    Png writer;
    ASSERT_TRUE(writer.save(file.string().c_str(), width, height, 4, pixels.data()));
    EXPECT_EQ(writer.getErrorMessage(), NO_ERROR_TEXT);
    expectEmpty(writer);
    Png reader;
    ASSERT_TRUE(reader.read(file.string().c_str()));
    expectImage(reader, width, height, pixels);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"round.png"});

    // In memory, the same bytes as the file, and they decode to the same pixels.
    Bytes encoded;
    ASSERT_TRUE(writer.encode(width, height, 4, pixels.data(), encoded));
    EXPECT_EQ(writer.getError(), Png::Error::None);
    EXPECT_EQ(encoded, readFile(file));
    Png decoded;
    ASSERT_TRUE(decoded.decode(encoded.data(), encoded.size()));
    expectImage(decoded, width, height, pixels);
}

TEST_F(PngFiles, SaveReplacesAnExistingFile) {
    const fs::path file = folder / "replace.png";
    writeFile(file, Bytes(100000, 'x')); // longer than the new file: no tail may remain
    const unsigned char pixels[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    Png png;
    ASSERT_TRUE(png.save(file.string().c_str(), 2, 1, 4, pixels));
    EXPECT_LT(fs::file_size(file), 1000u);
    Png reader;
    ASSERT_TRUE(reader.read(file.string().c_str()));
    expectImage(reader, 2, 1, Bytes(pixels, pixels + 8));
    EXPECT_EQ(entries(folder), std::vector<std::string>{"replace.png"});
}

TEST_F(PngFiles, SaveFailuresAreReportedAndLeaveNothing) {
    const unsigned char pixel[4] = {1, 2, 3, 4};
    // A folder that does not exist: nothing can be created.
    {
        Png png;
        const fs::path file = folder / "missing" / "out.png";
        EXPECT_FALSE(png.save(file.string().c_str(), 1, 1, 4, pixel));
        EXPECT_EQ(png.getErrorMessage(), WRITE_FAILURE);
        EXPECT_EQ(png.getError(), Png::Error::WriteFailed);
        EXPECT_EQ(png.getFileResult().step(), FileResult::Step::OpenFolder);
        EXPECT_EQ(png.getFileResult().error(), ENOENT);
        EXPECT_FALSE(fs::exists(folder / "missing"));
        EXPECT_TRUE(entries(folder).empty());
    }
    // The target is a folder: refused before anything is created beside it.
    {
        Png png;
        const fs::path target = folder / "taken.png";
        fs::create_directory(target);
        EXPECT_FALSE(png.save(target.string().c_str(), 1, 1, 4, pixel));
        EXPECT_EQ(png.getErrorMessage(), WRITE_FAILURE);
        EXPECT_EQ(entries(folder), std::vector<std::string>{"taken.png"});
        EXPECT_TRUE(fs::is_directory(target));
    }
#ifndef _WIN32
    // The write itself fails part-way (file size limit, as on a full disk): the partial
    // temporary must be removed and an existing file kept as it was. (Windows has no file size
    // limit; its safe writer's tests fail the replace instead.)
    {
        const fs::path file = folder / "kept.png";
        writeFile(file, {'o', 'l', 'd'});
        const Bytes noise = PngSamples::noise(64 * 64 * 4, 1);
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN); // write then fails, EFBIG
        rlimit small = saved;
        small.rlim_cur = 100; // the encoded noise is about 16 KB
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        Png png;
        const bool written = png.save(file.c_str(), 64, 64, 4, noise.data());
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_FALSE(written);
        EXPECT_EQ(png.getErrorMessage(), WRITE_FAILURE);
        EXPECT_EQ(readFile(file), (Bytes{'o', 'l', 'd'}));
        EXPECT_EQ(entries(folder), (std::vector<std::string>{"kept.png", "taken.png"}));
    }
#endif
}

// File names are UTF-8 on every system, Windows included, whatever its code page.
TEST_F(PngFiles, SaveAndReadTakeUtf8Names) {
    const unsigned char pixels[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    for (const std::string name : {"Knötchen €.png", "\xf0\x9d\x84\x9e.png"}) {
        SCOPED_TRACE(name);
        const fs::path file = folder / fs::path(std::u8string(name.begin(), name.end()));
        const std::u8string utf8 = file.u8string();
        const std::string path(utf8.begin(), utf8.end());
        Png writer;
        ASSERT_TRUE(writer.save(path.c_str(), 2, 1, 4, pixels)) << writer.getErrorMessage();
        ASSERT_TRUE(fs::exists(file));
        Png reader;
        ASSERT_TRUE(reader.read(path.c_str())) << reader.getErrorMessage();
        expectImage(reader, 2, 1, Bytes(pixels, pixels + 8));
        fs::remove(file);
    }
}

#ifndef _WIN32
// Links to follow, other users and a kill while writing are POSIX's.

// Save goes through the safe writer: a link stays a link, and a file the user may not write is
// refused with the write text instead of being taken over.
TEST_F(PngFiles, SaveKeepsWhatTheTargetWas) {
    const unsigned char pixels[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    const Bytes old = PngSamples::encodeRgba({1, 2, 3, 4}, 1, 1);
    writeFile(folder / "real.png", old);
    fs::create_symlink("real.png", folder / "link.png");
    Png png;
    EXPECT_TRUE(png.save((folder / "link.png").c_str(), 2, 1, 4, pixels));
    EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
    Png reader;
    EXPECT_TRUE(reader.read((folder / "real.png").c_str()));
    expectImage(reader, 2, 1, Bytes(pixels, pixels + 8));

    const fs::path theirs = folder / "theirs.png";
    writeFile(theirs, old);
    fs::permissions(theirs, fs::perms(0444));
    fs::permissions(folder, fs::perms(0777));
    ChildProcess::Options asSomeoneElse;
    asSomeoneElse.unprivileged = true;
    const ChildProcess::Result result = ChildProcess::run(
        [&] {
            Png saver;
            const bool saved = saver.save(theirs.c_str(), 2, 1, 4, pixels);
            return !saved && saver.getErrorMessage() == WRITE_FAILURE ? 0 : 1;
        },
        asSomeoneElse);
    EXPECT_TRUE(result.exitedWith(0)) << "wait status " << result.status;
    EXPECT_EQ(readFile(theirs), old);
    EXPECT_EQ(entries(folder), (std::vector<std::string>{"link.png", "real.png", "theirs.png"}));
}

// A save killed at its worst moment, while the new file is half written, leaves the old file as
// it was and nothing else in the folder.
TEST_F(PngFiles, SaveKilledWhileWritingLeavesTheOldFile) {
    const fs::path file = folder / "old.png";
    const Bytes old = PngSamples::encodeRgba({1, 2, 3, 4}, 1, 1);
    writeFile(file, old);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const int side = 1024;
    const Bytes noise = PngSamples::noise(std::size_t(side) * side * 4, 5); // 4 MiB encoded

    // Killed with every new byte written and none of them in place yet: the last moment at
    // which a kill could still show a half-made file.
    ChildProcess::Options options;
    options.timeout = std::chrono::seconds(60);
    options.killedAtFileSync = true;
    const ChildProcess::Result result = ChildProcess::run(
        [&] {
            Png png;
            // Killed while it writes: the result is never seen.
            (void)png.save(file.c_str(), side, side, 4, noise.data());
            return 0;
        },
        options);
    EXPECT_TRUE(result.killedBy(SIGSYS)) << "not caught writing; wait status " << result.status;
    EXPECT_EQ(readFile(file), old);
    struct stat after {};
    EXPECT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"old.png"});
}

#endif

// What save writes at the size limit, read takes back: a row longer than 16384 pixels, and the
// largest image accepted (256 MiB of pixels, which takes a few seconds).
TEST_F(PngFiles, SaveAtTheSizeLimitReadsBack) {
    const struct {
        const char* what;
        int width, height;
    } cases[] = {
        {"a row of 16385 pixels", 16385, 1},
        {"the largest image accepted", 8192, 8192},
    };
    const fs::path file = folder / "limit.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes pixels(std::size_t(c.width) * c.height * 4, 255);
        // Varied bytes where a lost, swapped or shifted row or column would show.
        for (std::size_t i = 0; i < std::size_t(c.width) * 4; ++i) {
            pixels[i] = static_cast<unsigned char>(i * 7);
            pixels[pixels.size() - 1 - i] = static_cast<unsigned char>(i * 13);
        }
        Png writer;
        EXPECT_TRUE(writer.save(file.string().c_str(), c.width, c.height, 4, pixels.data()));
        EXPECT_EQ(writer.getErrorMessage(), NO_ERROR_TEXT);
        Png reader;
        if (!reader.read(file.string().c_str())) {
            ADD_FAILURE() << "saved, but not read back: " << reader.getErrorMessage();
            continue;
        }
        EXPECT_EQ(reader.getWidth(), c.width);
        EXPECT_EQ(reader.getHeight(), c.height);
        EXPECT_TRUE(reader.getDataSize() == pixels.size() &&
                    std::equal(pixels.begin(), pixels.end(), reader.getData()))
            << "the pixels read back differ";
    }
}
