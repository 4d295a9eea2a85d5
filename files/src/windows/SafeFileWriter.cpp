#include <trefoilknots/files/SafeFileWriter.h>

#include "../MemoryBytes.h"
#include "OwnedHandle.h"
#include "Utf16.h"
#include "WindowsError.h"
#include "WindowsFileName.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <windows.h>

namespace trefoil {

namespace {

using Step = FileResult::Step;

// WriteFile takes at most a DWORD of bytes a call; a gibibyte keeps each call well inside it.
constexpr std::size_t MAX_CHUNK = std::size_t(1) << 30;
// The longest path the wide calls take (with the \\?\ prefix GetFinalPathNameByHandleW gives).
constexpr DWORD MAX_WIDE_PATH = 32768;
// Our own opens of the target never stop anyone else reading, writing or replacing it.
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What a replaced file keeps of its attributes: those a user or a program sets on purpose.
constexpr DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

FileResult failed(Step step) {
    return FileResult(step, WindowsError::last());
}

FileResult writeAll(HANDLE file, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min(size, MAX_CHUNK));
        if (!WriteFile(file, bytes, chunk, &wrote, nullptr)) {
            return failed(Step::Write);
        }
        if (wrote == 0) {
            return FileResult(Step::Write, EIO);
        }
        bytes += wrote;
        size -= wrote;
    }
    return FileResult();
}

// Writes what it is given to a handle as it comes, keeping the first failure.
class HandleSink : public ByteSink {
public:
    explicit HandleSink(HANDLE file) : handle(file) {}

    bool put(const unsigned char* bytes, std::size_t size) override {
        failure = writeAll(handle, bytes, size);
        // A FileResult is true on success: only what went in counts.
        written += failure ? size : 0;
        return failure.ok();
    }

    FileResult failure;
    std::uint64_t written = 0;

private:
    HANDLE handle;
};

// Runs the producer into the handle. A producer that stops without a failed write fails on its
// own account: Produce, ECANCELED.
FileResult produceInto(HANDLE file, const ByteProducer& content, std::uint64_t& written) {
    HandleSink sink(file);
    const bool complete = content.produce(sink);
    written = sink.written;
    if (!sink.failure) {
        return sink.failure;
    }
    return complete ? FileResult() : FileResult(Step::Produce, ECANCELED);
}

// Counts what a producer would put, for one that cannot say in advance.
class CountingSink : public ByteSink {
public:
    bool put(const unsigned char*, std::size_t size) override {
        count += size;
        return true;
    }
    std::uint64_t count = 0;
};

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

// The path of the handle's file with every link resolved: a link's target is what is replaced,
// and the link stays a link.
// `path` is left as it was when the system cannot tell.
bool finalPath(HANDLE file, std::wstring& path) {
    std::wstring final(MAX_WIDE_PATH, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(file, final.data(), MAX_WIDE_PATH, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= MAX_WIDE_PATH) {
        return false;
    }
    final.resize(length);
    path = final;
    return true;
}

// A path the wide calls take at any length: one too long for the old limit in the \\?\ form,
// absolute, with its separators made backslashes (that form takes the name as it is); any other
// path, devices among them, as it is.
std::wstring longPathForm(const std::wstring& path) {
    if (path.size() < MAX_PATH - 12 || path.rfind(L"\\\\", 0) == 0) {
        return path; // short enough for every call, or already \\?\, \\.\ or a share
    }
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(needed, L'\0');
    const DWORD length = needed ? GetFullPathNameW(path.c_str(), needed, full.data(), nullptr) : 0;
    if (length == 0 || length >= needed) {
        return path;
    }
    full.resize(length);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') {
        return L"\\\\?\\" + full;
    }
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return path;
}

// A new file in `folder` holding every byte, flushed to the disk and closed, under a name of its
// own (in `temporary`), with the old file's attributes and creation time when there is one
// (`existing`). On failure nothing is left behind.
FileResult writeTemporary(const std::wstring& folder, const FILE_BASIC_INFO* existing,
                          const ByteProducer& content, std::wstring& temporary) {
    OwnedHandle file;
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporary = folder + temporaryName();
        file.reset(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid() && GetLastError() != ERROR_FILE_EXISTS) {
            return failed(Step::CreateTemporary);
        }
    }
    if (!file.valid()) {
        return FileResult(Step::CreateTemporary, EEXIST);
    }
    std::uint64_t written = 0;
    FileResult result = produceInto(file.get(), content, written);
    if (result && existing) {
        // Zero times are left as they are: only the attributes and the creation time carry over.
        FILE_BASIC_INFO info{};
        info.CreationTime = existing->CreationTime;
        info.FileAttributes = existing->FileAttributes & KEPT_ATTRIBUTES;
        if (info.FileAttributes == 0) {
            info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        }
        if (!SetFileInformationByHandle(file.get(), FileBasicInfo, &info, sizeof info)) {
            result = failed(Step::CopyAttributes);
        }
    }
    if (result && !FlushFileBuffers(file.get())) {
        result = failed(Step::Flush);
    }
    if (result && !file.close()) {
        result = failed(Step::Close);
    }
    if (!result) {
        file.reset(INVALID_HANDLE_VALUE);
        DeleteFileW(temporary.c_str());
    }
    return result;
}

// A replacing rename swaps the whole file in one step, written through to the disk before it
// returns. ReplaceFileW would also keep the old file's security descriptor and streams, but
// where it fails part-way it may leave a file of its own in the folder; the new file here
// inherits the folder's permissions instead, as any new file there does.
FileResult publish(const std::wstring& temporary, const std::wstring& target) {
    if (MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return FileResult();
    }
    const FileResult refused = failed(Step::Publish);
    // Windows refuses to replace a file that another program holds open as "access denied",
    // the same words as for a file we may not replace. Opening it for ourselves alone tells
    // the two apart: that open fails with a sharing violation while someone else has it.
    if (refused.error() == EACCES) {
        OwnedHandle alone(CreateFileW(target.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!alone.valid() && GetLastError() == ERROR_SHARING_VIOLATION) {
            return FileResult(Step::Publish, EBUSY);
        }
    }
    return refused;
}

// The blocks past the old end, allocated for real before any old byte changes: a larger size
// alone allocates nothing on some file systems (Wine's SetEndOfFile only moves the end, leaving
// a hole), so the new part is written with zeros. A full disk fails here, and the file is cut
// back to its old size with every old byte as it was.
FileResult reserve(HANDLE file, LARGE_INTEGER old, LARGE_INTEGER end) {
    static const unsigned char zeros[1 << 16] = {};
    FileResult result;
    if (old.QuadPart < end.QuadPart && !SetFilePointerEx(file, old, nullptr, FILE_BEGIN)) {
        result = failed(Step::Reserve);
    }
    for (LONGLONG at = old.QuadPart; result && at < end.QuadPart;) {
        const DWORD chunk = static_cast<DWORD>(
            std::min<LONGLONG>(static_cast<LONGLONG>(sizeof zeros), end.QuadPart - at));
        DWORD wrote = 0;
        if (!WriteFile(file, zeros, chunk, &wrote, nullptr)) {
            result = failed(Step::Reserve);
        } else if (wrote == 0) {
            result = FileResult(Step::Reserve, EIO);
        }
        at += wrote;
    }
    if (!result) {
        SetFilePointerEx(file, old, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
    }
    return result;
}

// A file with more than one name, a device or a pipe, written where it is. A disk file first
// grows to the new size, if larger, so that a full disk fails before any old byte changes.
FileResult writeInPlace(OwnedHandle& file, const ByteProducer& content) {
    const bool disk = GetFileType(file.get()) == FILE_TYPE_DISK;
    LARGE_INTEGER end{};
    LARGE_INTEGER old{};
    if (disk) {
        // Growing first needs the length: a producer that cannot tell it is counted.
        std::optional<std::uint64_t> size = content.size();
        if (!size) {
            CountingSink counter;
            if (!content.produce(counter)) {
                return FileResult(Step::Produce, ECANCELED);
            }
            size = counter.count;
        }
        end.QuadPart = static_cast<LONGLONG>(*size);
        if (!GetFileSizeEx(file.get(), &old)) {
            return failed(Step::Inspect);
        }
        if (const FileResult reserved = reserve(file.get(), old, end); !reserved) {
            return reserved;
        }
        SetFilePointerEx(file.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN);
    }
    std::uint64_t written = 0;
    FileResult result = produceInto(file.get(), content, written);
    end.QuadPart = static_cast<LONGLONG>(written);
    if (result && disk &&
        (!SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()))) {
        result = failed(Step::Truncate);
    }
    if (result && !file.close()) {
        result = failed(Step::Close);
    }
    return result;
}

} // namespace

FileResult SafeFileWriter::write(const char* path, const unsigned char* bytes, std::size_t size,
                                 Waiting waiting) {
    if (!bytes && size > 0) {
        return FileResult(Step::Arguments, EINVAL);
    }
    return write(path, MemoryBytes(bytes, size), waiting);
}

FileResult SafeFileWriter::write(const char* path, const ByteProducer& content, Waiting waiting) {
    if (!path || !*path) {
        return FileResult(Step::Arguments, EINVAL);
    }
    std::wstring target;
    if (!Utf16::fromUtf8(path, target)) {
        return FileResult(Step::Arguments, EINVAL);
    }
    const std::size_t separator = target.find_last_of(L"\\/");
    if (separator != std::wstring::npos && separator + 1 == target.size()) {
        return FileResult(Step::Arguments, EISDIR);
    }
    // Before any open: opening a device name would open the device.
    if (const FileResult name = WindowsFileName::check(target); !name) {
        return name;
    }
    // Past the old length limit the folder's new file and the replacing rename need the long
    // form, as the open does.
    target = longPathForm(target);
    // Opening for writing is how we learn whether we may write the target, before anything is
    // created: OPEN_EXISTING creates and truncates nothing; a read-only file, one we have no
    // right to and a folder refuse. Links are followed.
    OwnedHandle existing(CreateFileW(target.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const bool exists = existing.valid();
    if (!exists && GetLastError() == ERROR_PATH_NOT_FOUND) {
        return FileResult(Step::OpenFolder, ENOENT); // as POSIX finds it: the folder is missing
    }
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) {
        const FileResult refused = failed(Step::Open);
        // Windows denies a folder; it is a folder all the same, as POSIX says.
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return FileResult(Step::Open, EISDIR);
        }
        return refused;
    }
    FILE_BASIC_INFO basic{};
    if (exists) {
        const DWORD type = GetFileType(existing.get());
        // A pipe's writes wait for its reader, and Windows offers no dependable way not to.
        if (type == FILE_TYPE_PIPE && waiting == Waiting::Never) {
            return FileResult(Step::Wait, EAGAIN);
        }
        if (type != FILE_TYPE_DISK) {
            return writeInPlace(existing, content);
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(existing.get(), &info) ||
            !GetFileInformationByHandleEx(existing.get(), FileBasicInfo, &basic, sizeof basic)) {
            return failed(Step::Inspect);
        }
        // Wine cannot tell the final path of a file past the old length limit (ERROR_MORE_DATA
        // whatever the buffer); the name as given is the file's own unless it is a link.
        if (!finalPath(existing.get(), target)) {
            const FileResult unresolved = failed(Step::Inspect);
            const DWORD attributes = GetFileAttributesW(target.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES ||
                (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                return unresolved;
            }
        }
        // The open refuses a read-only file only where the caller's rights are checked against
        // it; an administrator's open (or Wine's, run as root) passes. Read-only is a refusal all
        // the same, and a rename over it would replace it.
        if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
            return FileResult(Step::Open, EACCES);
        }
        // Replacing one name of several would part it from the others.
        if (info.nNumberOfLinks > 1) {
            return writeInPlace(existing, content);
        }
        existing.close();
    }
    const std::size_t folderEnd = target.find_last_of(L"\\/");
    const std::wstring folder =
        folderEnd == std::wstring::npos ? std::wstring() : target.substr(0, folderEnd + 1);
    std::wstring temporary;
    const FileResult written =
        writeTemporary(folder, exists ? &basic : nullptr, content, temporary);
    if (!written) {
        return written;
    }
    const FileResult published = publish(temporary, target);
    if (!published) {
        DeleteFileW(temporary.c_str());
    }
    return published;
}

void SafeFileWriter::ignoreFileSizeSignal() {
    // Windows has no file-size signal: a write over a limit fails there anyway.
}

} // namespace trefoil
