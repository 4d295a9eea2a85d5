#pragma once

#include <windows.h>

namespace trefoil {

// A Windows file handle closed on every path out of a function.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle(handle) {}
    ~OwnedHandle();
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    bool valid() const { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
    HANDLE get() const { return handle; }
    void reset(HANDLE newHandle);
    // Closes now and says whether the close succeeded.
    bool close();

private:
    HANDLE handle;
};

} // namespace trefoil
