/*
 * Turns Win32 error codes into errno values with one stateless switch; last() passes the calling
 * thread's most recent code through it.
 */
#include "WindowsError.h"

#include <cerrno>

namespace trefoil {

// Several codes share one result, so the mapping cannot be reversed. ERROR_SUCCESS has no case and
// yields EIO, never 0.
int WindowsError::toErrno(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    // A file another program holds open without sharing it: busy rather than forbidden.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        // systemErrorText() has its own wording for EBUSY, so another value here would change the
        // message.
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_NO_UNICODE_TRANSLATION:
        return EINVAL;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return EPIPE;
    default:
        return EIO;
    }
}

// Call it straight after the failing call, since a later Win32 call may overwrite the thread's
// code.
int WindowsError::last() {
    return toErrno(GetLastError());
}

} // namespace trefoil
