// emscripten's C library declares fallocate but has no definition of it; its posix_fallocate
// reserves in the in-memory and node file systems alike. Only the plain reservation (mode 0),
// the one SafeFileWriter asks for, is given.
#include <cerrno>
#include <fcntl.h>

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length) {
    if (mode != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int error = ::posix_fallocate(fd, offset, length);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}
