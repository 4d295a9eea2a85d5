#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// A real full disk for a test: a small tmpfs, mounted in a mount namespace of the calling
// process's own, so that it goes with the process however that ends. For the body of a forked
// child (ChildProcess), never the test process itself. Needs root, or CAP_SYS_ADMIN: a child that
// cannot mount ends with CANNOT_MOUNT after writing why to standard error, and the test that sees
// that status fails (a full disk cannot be stood in for by anything else).
class FullDisk {
public:
    // The exit status of a child that could not mount its disk.
    static constexpr int CANNOT_MOUNT = 124;

    // Mounts a tmpfs of `bytes` at `where` (made if missing). Returns false with the reason on
    // standard error.
    static bool mount(const std::filesystem::path& where, std::size_t bytes);

    // Writes `filler` until the file system it is on has `left` bytes free at most, rounded
    // down to its blocks. False with the reason on standard error when that cannot be done.
    static bool fill(const std::filesystem::path& filler, std::size_t left);

    // The bytes free on the file system at `path` for an unprivileged writer.
    static std::size_t freeBytes(const std::filesystem::path& path);
};
