#include <trefoilknots/files/SafeFileWriter.h>

#include "OwnedHandle.h"
#include "Utf16.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>

#include <windows.h>

namespace trefoil {

namespace {

// WriteFile takes at most a DWORD of bytes a call; a gibibyte keeps each call well inside it.
constexpr std::size_t MAX_WRITE = std::size_t(1) << 30;
// The longest path a wide call takes with the \\?\ prefix that GetFinalPathNameByHandleW gives.
constexpr DWORD MAX_WIDE_PATH = 32768;

// Sharing everything: our own opens must never stop a reader, a writer or a replace.
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool writeAll(HANDLE file, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min(size, MAX_WRITE));
        if (!WriteFile(file, bytes, chunk, &wrote, nullptr) || wrote == 0) {
            return false;
        }
        bytes += wrote;
        size -= wrote;
    }
    return true;
}

// Names only have to differ from what is in the folder (CREATE_NEW fails rather than open an
// existing name), so a cheap mix of the process, the time and a counter is enough.
std::wstring temporaryName() {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t state =
        (std::uint64_t(GetCurrentProcessId()) << 32) ^
        std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (counter++ * 0x9E3779B97F4A7C15ull);
    state ^= state >> 31;
    state *= 0xBF58476D1CE4E5B9ull;
    state ^= state >> 29;
    const wchar_t* const alphabet = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring name = L".";
    while (name.size() < 10) {
        name += alphabet[state % 36];
        state /= 36;
    }
    return name + L".tmp";
}

// The path the handle's file has, links resolved: the file a link names is the one replaced.
bool finalPath(HANDLE file, std::wstring& path) {
    path.assign(MAX_WIDE_PATH, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(file, path.data(), MAX_WIDE_PATH, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= MAX_WIDE_PATH) {
        return false;
    }
    path.resize(length);
    return true;
}

// A new file beside `target`, named so that it cannot be taken for it, holding every byte,
// flushed to the disk and closed. Empty when that failed; nothing is left behind then.
std::wstring writeTemporary(const std::wstring& folder, const unsigned char* bytes,
                            std::size_t size) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = folder + temporaryName();
        OwnedHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            if (GetLastError() == ERROR_FILE_EXISTS) {
                continue;
            }
            return std::wstring();
        }
        const bool written =
            writeAll(file.get(), bytes, size) && FlushFileBuffers(file.get()) && file.close();
        if (!written) {
            file.reset(INVALID_HANDLE_VALUE);
            DeleteFileW(name.c_str());
            return std::wstring();
        }
        return name;
    }
    return std::wstring();
}

// An existing file keeps what Windows keeps for it through ReplaceFileW: its attributes, its
// security descriptor, its creation time and its streams. Where that cannot be done (a file
// system without it), a plain replacing rename still swaps the whole file in one step.
bool publish(const std::wstring& temporary, const std::wstring& target, bool exists) {
    if (exists && ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        return true;
    }
    return MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool writeInPlace(HANDLE file, const unsigned char* bytes, std::size_t size) {
    if (GetFileType(file) == FILE_TYPE_DISK &&
        (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
         !SetEndOfFile(file))) {
        return false;
    }
    return writeAll(file, bytes, size);
}

} // namespace

bool SafeFileWriter::write(const char* path, const unsigned char* bytes, std::size_t size) {
    std::wstring target;
    if (!path || (!bytes && size > 0) || !Utf16::fromUtf8(path, target)) {
        errno = EINVAL;
        return false;
    }
    // Opening for writing is how we learn whether we may write the target, before anything is
    // created: OPEN_EXISTING creates nothing and truncates nothing, a read-only file or one we
    // have no right to refuses, and so does a folder. Links are followed.
    OwnedHandle existing(CreateFileW(target.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const bool exists = existing.valid();
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) {
        errno = EACCES;
        return false;
    }
    if (exists) {
        BY_HANDLE_FILE_INFORMATION info{};
        // A device or a pipe, or a file with more than one name: replacing it would break what
        // the caller asked for, so it is written where it is.
        if (GetFileType(existing.get()) != FILE_TYPE_DISK ||
            (GetFileInformationByHandle(existing.get(), &info) && info.nNumberOfLinks > 1)) {
            return writeInPlace(existing.get(), bytes, size) && existing.close();
        }
        if (!finalPath(existing.get(), target)) {
            return false;
        }
        existing.close();
    }
    const std::size_t separator = target.find_last_of(L"\\/");
    const std::wstring folder =
        separator == std::wstring::npos ? std::wstring() : target.substr(0, separator + 1);
    if (separator + 1 == target.size()) {
        errno = EISDIR;
        return false;
    }
    const std::wstring temporary = writeTemporary(folder, bytes, size);
    if (temporary.empty()) {
        return false;
    }
    if (!publish(temporary, target, exists)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace trefoil
