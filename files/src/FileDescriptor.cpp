#include <trefoilknots/files/FileDescriptor.h>

#include <cerrno>

#include <unistd.h>

namespace trefoil {

FileDescriptor::~FileDescriptor() {
    reset();
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        reset(other.release());
    }
    return *this;
}

void FileDescriptor::reset(int newFd) noexcept {
    (void)close(); // as documented: the old descriptor's close error is not wanted here
    fd = newFd < 0 ? -1 : newFd;
}

int FileDescriptor::release() noexcept {
    const int owned = fd;
    fd = -1;
    return owned;
}

int FileDescriptor::close() noexcept {
    if (fd < 0) {
        return 0;
    }
    // Linux releases the descriptor even when close fails (EINTR included), so it is never
    // retried: a retry could close a descriptor another thread has just been given.
    return ::close(release()) == 0 ? 0 : errno;
}

} // namespace trefoil
