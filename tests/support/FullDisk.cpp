/*
 * Mounts a small tmpfs in a private mount namespace and fills it down to a wanted number of free
 * bytes. The mount comes first, then fill, which measures with freeBytes before each write.
 */
#include "tests/support/FullDisk.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
bool failed(const char* what) {
    std::fprintf(stderr, "FullDisk: %s: %s\n", what, std::strerror(errno));
    return false;
}
} // namespace

bool FullDisk::mount(const std::filesystem::path& where, std::size_t bytes) {
    // An error here is not lost: without the directory, the mount below fails and reports it.
    std::error_code ignored;
    std::filesystem::create_directories(where, ignored);
    if (::unshare(CLONE_NEWNS) != 0) {
        return failed("a mount namespace of its own (unshare)");
    }
    // Mounts made from here on are not passed back to the namespace the process came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return failed("making the mounts private");
    }
    // Mode 0777 lets a process that is no longer root write to the disk.
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        return failed(("mounting a tmpfs at " + where.string()).c_str());
    }
    return true;
}

std::size_t FullDisk::freeBytes(const std::filesystem::path& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) {
        // A failed query reads as a full disk, which ends the loop in fill.
        return 0;
    }
    return static_cast<std::size_t>(info.f_bavail) * info.f_frsize;
}

bool FullDisk::fill(const std::filesystem::path& filler, std::size_t left) {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return failed("creating the filler");
    }
    const std::vector<unsigned char> block(4096, 'f');
    for (;;) {
        const std::size_t free = freeBytes(filler.parent_path());
        if (free <= left) {
            break;
        }
        // Free space falls by whole blocks: with 4096-byte blocks, 8192 free and 5000 to leave,
        // 3192 bytes are written and 4096 stay free.
        const std::size_t chunk = std::min(block.size(), free - left);
        if (::write(fd, block.data(), chunk) < 0) {
            ::close(fd);
            return failed("writing the filler");
        }
    }
    return ::close(fd) == 0 || failed("closing the filler");
}
