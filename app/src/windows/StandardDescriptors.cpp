#include "../StandardDescriptors.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace trefoil {

namespace {

// The C runtime's descriptor has no handle: -1 when it was never opened, -2 when it was opened
// at start-up on a standard handle the process did not get (a program started detached, or
// with its handles closed).
bool isClosed(int fd) {
    const intptr_t handle = _get_osfhandle(fd);
    return handle == -1 || handle == -2;
}

} // namespace

void StandardDescriptors::prepare() {
    const DWORD standardHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int fd = 0; fd <= 2; ++fd) {
        if (!isClosed(fd)) {
            continue;
        }
        // A descriptor that is open without a handle is not the lowest free one, so the null
        // device is moved onto it rather than relied on to take its number.
        const int nul = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
        if (nul < 0) {
            continue; // nothing better is at hand
        }
        if (nul != fd) {
            _dup2(nul, fd);
            _close(nul);
        }
        // Code that writes to the standard handle rather than the descriptor finds it too.
        SetStdHandle(standardHandles[fd], reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
    }
    // Windows has no SIGPIPE: a write to a pipe without a reader already fails.
}

} // namespace trefoil
