// libFuzzer target: whatever Png::save writes, Png::read takes back unchanged. The first two
// bytes choose the size (1 to 64 each way), the rest are the RGBA pixels, repeated to fill the
// image (zeros if there are none): any pixel values, any alpha.
#include <trefoilknots/image/Png.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace trefoil;

namespace {

// One file per process, so that fuzzers run side by side do not write each other's. In memory
// where the machine has a memory file system: the safe writer's flush to disk would otherwise
// take most of the time, and the disk is not what this fuzzes.
const std::string& scratchFile() {
    static const std::string name = [] {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm", error)
                                                 ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path();
        return (folder / ("png_round_trip_fuzz." + std::to_string(::getpid()) + ".png")).string();
    }();
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const int width = 1 + bytes[0] % 64;
    const int height = 1 + bytes[1] % 64;
    std::vector<unsigned char> pixels(std::size_t(width) * height * 4, 0);
    const std::size_t given = size - 2;
    for (std::size_t i = 0; given > 0 && i < pixels.size(); ++i) {
        pixels[i] = bytes[2 + i % given];
    }
    Png png;
    const std::string& file = scratchFile();
    if (!png.save(file.c_str(), width, height, 4, pixels.data())) {
        std::abort();
    }
    const bool ok = png.read(file.c_str());
    std::filesystem::remove(file);
    if (!ok || png.getWidth() != width || png.getHeight() != height || png.getBitCount() != 32 ||
        png.getDataSize() != pixels.size() ||
        std::memcmp(png.getData(), pixels.data(), pixels.size()) != 0) {
        std::abort();
    }
    return 0;
}
