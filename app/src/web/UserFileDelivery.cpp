/*
 * Hands a file to the user as a browser download: it is read whole into memory, copied into a Blob
 * and offered through a temporary link, then emptied on disk.
 */
#include "../UserFileDelivery.h"

#include <emscripten.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace trefoil {

namespace {

// A download of the bytes under the name, as a link the page clicks.
EM_JS(void, offerDownload, (const char* name, const unsigned char* bytes, std::size_t size), {
    const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {
        type:
            "application/octet-stream"
    });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(
        function() { URL.revokeObjectURL(link.href); }, 60000);
});

} // namespace

void deliverUserFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    {
        // The inner scope closes the stream before the file is truncated below.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string name = std::filesystem::path(path).filename().string();
    offerDownload(name.c_str(), bytes.data(), bytes.size());
    std::error_code ignored;
    // The Blob was built from a copy of the bytes, so emptying the file leaves the download
    // intact; a failure here does not throw.
    std::filesystem::resize_file(path, 0, ignored);
}

} // namespace trefoil
