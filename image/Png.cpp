#include "image/Png.h"

#include <lodepng.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const NO_ERROR_TEXT = "No error.";

enum class LoadResult { Ok, Unreadable, TooLarge };

// Reads a whole regular file of at most `limit` bytes into `bytes`, in one buffer of the size
// fstat gives: a file that grows meanwhile is read only up to that size, one that shrinks only
// as far as it goes. Nothing else is read: a FIFO, a device, a folder or a socket could block
// for ever or never end, and none of them holds an image.
LoadResult loadFile(const char* fileName, std::size_t limit,
                    std::unique_ptr<unsigned char[]>& bytes, std::size_t& size) {
    size = 0;
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes.
    const int fd = ::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return LoadResult::Unreadable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return LoadResult::Unreadable;
    }
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        ::close(fd);
        return LoadResult::TooLarge;
    }
    const std::size_t expected = static_cast<std::size_t>(info.st_size);
    bytes = std::make_unique_for_overwrite<unsigned char[]>(expected);
    LoadResult result = LoadResult::Ok;
    while (size < expected) {
        const ssize_t got = ::read(fd, bytes.get() + size, expected - size);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result = LoadResult::Unreadable;
            break;
        }
        if (got == 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (result != LoadResult::Ok) {
        bytes.reset();
        size = 0;
    }
    return result;
}

bool writeAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Writes under a fresh name beside the target and renames it over the target, so that readers
// see either the old file or the whole new one, and a failed write leaves nothing behind.
// The temporary is created with mode 0666 so the umask gives the file its usual permissions.
bool replaceFile(const std::string& fileName, const unsigned char* bytes, std::size_t size) {
    static std::atomic<unsigned> counter{0};
    std::string tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName =
            fileName + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false; // no such folder, no permission: another name will not help
        }
    }
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, bytes, size);
    // close can report a deferred write error (full disk, network file systems).
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(tempName.c_str(), fileName.c_str()) != 0) {
        ::unlink(tempName.c_str());
        return false;
    }
    return true;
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
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t size = 0;
    const LoadResult loaded = loadFile(fileName, MAX_FILE_BYTES, bytes, size);
    if (loaded == LoadResult::TooLarge) {
        // The file exists and could be opened; it is refused as an image, so the decode text
        // (with our own code) tells the user more than the open failure would.
        return failDecode(ERROR_FILE_TOO_LARGE);
    }
    if (loaded == LoadResult::Unreadable || size == 0) {
        errorMessage = "Failed to open the PNG file to read.";
        return false;
    }
    return decode(bytes.get(), size);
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
    if (!error && std::uint64_t{w} * h * 4 > MAX_DECODED_BYTES) {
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
    if (!replaceFile(fileName, encoded, encodedSize)) {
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
