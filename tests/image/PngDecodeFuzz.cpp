// libFuzzer target: Png::decode must survive any bytes, and leave a consistent object.
#include <trefoilknots/image/Png.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace trefoil;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Png png;
    const bool ok = png.decode(bytes, size);
    const bool consistent =
        ok ? png.getBitCount() == 32 && png.getWidth() > 0 && png.getHeight() > 0 &&
                 png.getDataSize() == std::size_t(png.getWidth()) * png.getHeight() * 4 &&
                 png.getDataSize() <= Png::MAX_DECODED_BYTES && png.getData() != nullptr &&
                 png.getErrorMessage() == "No error."
           : png.getBitCount() == 0 && png.getWidth() == 0 && png.getHeight() == 0 &&
                 png.getDataSize() == 0 && png.getData() == nullptr &&
                 png.getErrorMessage().rfind("Failed to decode PNG file [code:", 0) == 0;
    if (!consistent) {
        std::abort();
    }
    if (ok) {
        // Touch the last pixel byte so that a short buffer shows under AddressSanitizer.
        volatile unsigned char last = png.getData()[png.getDataSize() - 1];
        (void)last;
    }
    return 0;
}
