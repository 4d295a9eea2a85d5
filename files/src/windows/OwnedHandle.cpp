/*
 * Closes the held handle on destruction, replacement or request, reporting failure only for the
 * last.
 */
#include "OwnedHandle.h"

namespace trefoil {

OwnedHandle::~OwnedHandle() {
    reset(INVALID_HANDLE_VALUE);
}

void OwnedHandle::reset(HANDLE newHandle) {
    if (valid()) {
        CloseHandle(handle);
    }
    handle = newHandle;
}

bool OwnedHandle::close() {
    const HANDLE closing = handle;
    // Given up before closing, so the destructor never closes it twice.
    handle = INVALID_HANDLE_VALUE;
    return closing != INVALID_HANDLE_VALUE && closing != nullptr && CloseHandle(closing) != 0;
}

} // namespace trefoil
