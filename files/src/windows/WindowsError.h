#pragma once

#include <windows.h>

namespace trefoil {

// FileResult carries errno values on every system, so that its callers and its text stay one.
// This maps the Win32 error codes the file operations meet onto the nearest errno value.
class WindowsError {
public:
    // EIO for a code with no closer counterpart.
    static int toErrno(DWORD code);
    // toErrno of GetLastError().
    static int last();
};

} // namespace trefoil
