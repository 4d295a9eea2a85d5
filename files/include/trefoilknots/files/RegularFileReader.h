#pragma once

#include <trefoilknots/files/Export.h>

#include <trefoilknots/files/FileResult.h>

#include <cstddef>
#include <memory>

namespace trefoil {

// Reads a whole regular file into memory, and nothing else: a FIFO, a device, a folder or a
// socket could block for ever or never end, and is refused without reading from it.
//
// The file is opened without waiting (a FIFO without a writer does not block the open) and
// without passing the descriptor to programs the process starts. Its size is taken once, when
// it is opened, and the bytes are read into one buffer of that size: a file that grows
// meanwhile is read only up to that size, one that shrinks only as far as it goes (size then
// says how far).
//
// On Windows the path is UTF-8 (read through the wide calls, so any name works whatever the
// code page), only a disk file is read (GetFileType: a console, NUL, a serial port or a pipe is
// NotRegular, as is a folder), the bytes come as they are on the disk (no text mode), the handle
// is not inherited, and others may go on reading, writing and deleting the file meanwhile. A
// file another program holds open without sharing its reading fails with Open, EBUSY.
class TREFOILKNOTS_FILES_EXPORT RegularFileReader {
public:
    struct Contents {
        FileResult result;
        // size bytes on success (null for an empty file); null and 0 on any failure.
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t size = 0;
    };

    // Reads path, refusing a file larger than maxSize bytes before anything is allocated or read.
    // Failures, by result.step(): Arguments (null path), Open (missing, unreadable), Inspect,
    // NotRegular, TooLarge (error EFBIG), Read. Nothing is thrown but std::bad_alloc.
    [[nodiscard]] static Contents read(const char* path, std::size_t maxSize);
};

} // namespace trefoil
