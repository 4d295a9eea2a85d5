// The browser build's tests run in one node process, with no mount namespace to make a small
// file system in: nothing can be mounted, so a case that needs a full disk fails rather than
// passing without its check. Those cases are left out of the browser build's test list
// (tests/files/CMakeLists.txt, listed in the README).
#include "tests/support/FullDisk.h"

bool FullDisk::mount(const std::filesystem::path& /*where*/, std::size_t /*bytes*/) {
    return false;
}

bool FullDisk::fill(const std::filesystem::path& /*filler*/, std::size_t /*left*/) {
    return false;
}

std::size_t FullDisk::freeBytes(const std::filesystem::path& /*path*/) {
    return 0;
}
