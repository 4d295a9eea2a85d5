#include "image/Png.h"

#include "image/SafeFileWriter.h"

#include <lodepng.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const NO_ERROR_TEXT = "No error.";

enum class LoadResult { Ok, Unreadable, TooLarge };

// Reads at most `limit` bytes; a file with more is refused before its bytes are read when its
// size is known (regular files), and as soon as the limit is passed otherwise (pipes), so a
// huge file never has to fit in memory.
LoadResult loadFile(const char* fileName, std::size_t limit, std::vector<unsigned char>& bytes) {
    const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return LoadResult::Unreadable;
    }
    LoadResult result = LoadResult::Ok;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<unsigned long long>(info.st_size) > limit) {
            ::close(fd);
            return LoadResult::TooLarge;
        }
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    unsigned char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result = LoadResult::Unreadable; // a directory ends up here (EISDIR)
            break;
        }
        if (got == 0) {
            break;
        }
        if (bytes.size() + static_cast<std::size_t>(got) > limit) {
            result = LoadResult::TooLarge; // the file grew, or it is not a regular file
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    if (result != LoadResult::Ok) {
        std::vector<unsigned char>().swap(bytes);
    }
    return result;
}

} // namespace

Png::Png() : width(0), height(0), bitCount(0), dataSize(0), errorMessage(NO_ERROR_TEXT) {}

Png::~Png() = default;

void Png::init() {
    width = 0;
    height = 0;
    bitCount = 0;
    dataSize = 0;
    std::vector<unsigned char>().swap(data); // clear() would keep the capacity
    errorMessage = NO_ERROR_TEXT;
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
    std::vector<unsigned char> bytes;
    const LoadResult loaded = loadFile(fileName, MAX_FILE_BYTES, bytes);
    if (loaded == LoadResult::TooLarge) {
        // The file exists and could be opened; it is refused as an image, so the decode text
        // (with our own code) tells the user more than the open failure would.
        return failDecode(ERROR_FILE_TOO_LARGE);
    }
    if (loaded == LoadResult::Unreadable || bytes.empty()) {
        errorMessage = "Failed to open the PNG file to read.";
        return false;
    }
    return decode(bytes.data(), bytes.size());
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
    if (!error &&
        (w > MAX_DIMENSION || h > MAX_DIMENSION || std::size_t{w} * h * 4 > MAX_DECODED_BYTES)) {
        error = ERROR_IMAGE_TOO_LARGE;
    }
    unsigned char* pixels = nullptr;
    if (!error) {
        error = lodepng_decode(&pixels, &w, &h, &state, bytes, size);
    }
    lodepng_state_cleanup(&state);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owner(pixels, &std::free);
    if (error) {
        return failDecode(error);
    }
    const std::size_t byteCount = std::size_t{w} * h * 4;
    data.assign(pixels, pixels + byteCount);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    bitCount = 32;
    dataSize = byteCount;
    return true;
}

bool Png::save(const char* fileName, int width, int height, int channelCount,
               const unsigned char* pixels) {
    errorMessage = NO_ERROR_TEXT;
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
    if (std::size_t(width) * std::size_t(height) * 4 > MAX_DECODED_BYTES) {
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
    if (!SafeFileWriter::write(fileName, encoded, encodedSize)) {
        errorMessage = "Failed to write the PNG file.";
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
