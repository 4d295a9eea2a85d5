#include "../StartupNotice.h"

#include <windows.h>

namespace trefoil {

namespace {

// Whether the log goes to a console that closes with us: a double click gives the process a
// console of its own (a count of 1). Where another program (cmd, PowerShell) shares the console,
// it outlives us and the log stays on screen; where the log is redirected to a file or a pipe,
// or there is no console at all (a detached start, a service, a test), it is kept, and no one
// may be there to close a box.
bool logVanishes() {
    DWORD processes[2];
    DWORD mode = 0;
    return GetConsoleProcessList(processes, 2) == 1 &&
           GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

std::wstring wide(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        length);
    return result;
}

} // namespace

void StartupNotice::show(const std::string& text) {
    if (!logVanishes()) {
        return;
    }
    MessageBoxW(nullptr, wide(text).c_str(), L"Trefoil knots cannot start",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

} // namespace trefoil
