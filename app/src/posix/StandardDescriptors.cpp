#include "../StandardDescriptors.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace trefoil {

namespace {

bool isClosed(int fd) {
    return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

} // namespace

void StandardDescriptors::prepare() {
    // Taken in order: open returns the lowest free number, which is fd once those below it are
    // open. Without /dev/null the number stays free; nothing better is at hand.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (isClosed(fd)) {
            open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        }
    }
    // A pipe without a reader would otherwise end the process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace trefoil
