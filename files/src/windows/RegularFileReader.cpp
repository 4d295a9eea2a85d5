#include <trefoilknots/files/RegularFileReader.h>

#include "OwnedHandle.h"
#include "Utf16.h"
#include "WindowsError.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <windows.h>

namespace trefoil {

namespace {

// ReadFile takes at most a DWORD of bytes a call; a gibibyte keeps each call well inside it.
constexpr std::size_t MAX_CHUNK = std::size_t(1) << 30;

} // namespace

RegularFileReader::Contents RegularFileReader::read(const char* path, std::size_t maxSize) {
    using Step = FileResult::Step;
    Contents contents;
    const auto fail = [&contents](Step step, int error) {
        contents.result = FileResult(step, error);
        contents.bytes.reset();
        contents.size = 0;
        return std::move(contents);
    };
    if (!path) {
        return fail(Step::Arguments, EINVAL);
    }
    std::wstring name;
    if (!Utf16::fromUtf8(path, name)) {
        return fail(Step::Open, *path ? EINVAL : ENOENT);
    }
    // A handle has no text mode: the bytes arrive as they are on the disk. It is not inherited
    // by programs we start (no security attributes asking for it). Others may go on reading,
    // writing, renaming or deleting the file meanwhile. A folder cannot be opened without
    // FILE_FLAG_BACKUP_SEMANTICS, so it fails here already.
    const OwnedHandle file(CreateFileW(name.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        // Windows says "access denied" for a folder; it is a folder all the same.
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return fail(Step::NotRegular, 0);
        }
        return fail(Step::Open, WindowsError::toErrno(code));
    }
    // A console, the NUL device, a serial port or a pipe could block or never end.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return fail(Step::NotRegular, 0);
    }
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file.get(), &length) || length.QuadPart < 0) {
        return fail(Step::Inspect, WindowsError::last());
    }
    if (static_cast<unsigned long long>(length.QuadPart) > maxSize) {
        return fail(Step::TooLarge, EFBIG);
    }
    const std::size_t expected = static_cast<std::size_t>(length.QuadPart);
    // Left uninitialised: every byte kept is overwritten by the read.
    if (expected > 0) {
        contents.bytes = std::make_unique_for_overwrite<unsigned char[]>(expected);
    }
    while (contents.size < expected) {
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min(expected - contents.size, MAX_CHUNK));
        if (!ReadFile(file.get(), contents.bytes.get() + contents.size, chunk, &got, nullptr)) {
            return fail(Step::Read, WindowsError::last());
        }
        if (got == 0) {
            break;
        }
        contents.size += got;
    }
    return contents;
}

} // namespace trefoil
