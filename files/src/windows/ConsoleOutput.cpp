#include <trefoilknots/files/ConsoleOutput.h>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace trefoil {

namespace {

UINT codePageBefore = 0;

// At exit, before the runtime's own flush, which comes after the exit handlers: what is still
// buffered must reach the console while it reads UTF-8.
void restoreCodePage() {
    std::fflush(stdout);
    std::fflush(stderr);
    SetConsoleOutputCP(codePageBefore);
}

bool isConsole(int fd) {
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) != 0;
}

} // namespace

void ConsoleOutput::useUtf8() {
    bool console = false;
    for (int fd = 1; fd <= 2; ++fd) {
        if (!isConsole(fd)) {
            continue;
        }
        console = true;
        // In text mode the C runtime may turn the bytes into UTF-16 itself, reading them in its
        // locale's code page, not the console's (Wine's does, as does the universal runtime):
        // binary mode hands them to the console unchanged. A console starts a new line at a
        // lone LF, so nothing is lost with the CR. Unbuffered, as the runtime leaves a console
        // stream, every byte is a write of its own, and the console cannot put a character
        // together from two writes: a buffer, larger than any line we print, makes each flush
        // (every log line is flushed as it is written, std::cerr after every insertion) one
        // write of whole characters.
        FILE* const stream = fd == 1 ? stdout : stderr;
        std::fflush(stream);
        _setmode(fd, _O_BINARY);
        std::setvbuf(stream, nullptr, _IOFBF, 1 << 16);
    }
    const UINT before = GetConsoleOutputCP();
    if (!console || codePageBefore != 0 || before == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) {
        return;
    }
    codePageBefore = before;
    std::atexit(restoreCodePage);
}

} // namespace trefoil
