#include <trefoilknots/files/NewFile.h>

#include "OwnedHandle.h"
#include "Utf16.h"
#include "WindowsError.h"
#include "WindowsFileName.h"

#include <cerrno>
#include <string>

#include <windows.h>

namespace trefoil {

FileResult NewFile::create(const char* path) {
    using Step = FileResult::Step;
    std::wstring name;
    if (!path || !Utf16::fromUtf8(path, name)) {
        return FileResult(Step::Arguments, EINVAL);
    }
    // Before the open, which would open a device of that name rather than fail.
    if (const FileResult refused = WindowsFileName::check(name); !refused) {
        return refused;
    }
    // CREATE_NEW takes the name or fails with ERROR_FILE_EXISTS, whatever has it.
    OwnedHandle file(CreateFileW(name.c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return FileResult(Step::Open, WindowsError::last());
    }
    return file.close() ? FileResult() : FileResult(Step::Close, WindowsError::last());
}

} // namespace trefoil
