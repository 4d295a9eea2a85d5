#pragma once

#include <trefoilknots/files/Export.h>

namespace trefoil {

// Owns one open file descriptor (a number from the C library's open, or -1 for none) and closes
// it exactly once: when the object goes, when another descriptor is put in its place, or by
// close(). Move-only; a moved-from object owns nothing.
class TREFOILKNOTS_FILES_EXPORT FileDescriptor {
public:
    // Takes ownership of `owned`; -1 (or any negative number) owns nothing.
    explicit FileDescriptor(int owned = -1) noexcept : fd(owned < 0 ? -1 : owned) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // The descriptor, still owned by this object; -1 for none.
    int get() const noexcept { return fd; }
    bool valid() const noexcept { return fd >= 0; }

    // Closes what is owned (ignoring any error of that close) and takes newFd instead.
    void reset(int newFd = -1) noexcept;
    // Gives up ownership without closing; the caller closes what is returned.
    int release() noexcept;
    // Closes now and returns 0, or the errno value of a failed close, which may be a deferred
    // write error (a full disk, a network file system). The descriptor is gone either way and
    // is never closed again. Owning nothing returns 0.
    [[nodiscard]] int close() noexcept;

private:
    int fd;
};

} // namespace trefoil
