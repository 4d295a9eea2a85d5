#pragma once

#include <trefoilknots/meshwriters/Export.h>

#include <trefoilknots/files/FileResult.h>

#include <cstdint>
#include <string>

namespace trefoil {

// The outcome of encoding or writing a mesh file: success with the number of bytes written, or
// what was wrong. A mesh the writers refuse (see MeshView for what they require) is refused
// before any byte is written, and no file is created or changed. Copyable; a result dropped
// unread is a warning.
class [[nodiscard]] TREFOILKNOTS_MESHWRITERS_EXPORT MeshResult {
public:
    enum class Error {
        None,              // written
        NoTriangles,       // an index count of 0: nothing to write
        MissingPositions,  // vertices, but a null position list
        MissingIndices,    // indices, but a null index list
        PartialTriangle,   // an index count that is not a multiple of 3 (count(): the count)
        IndexOutOfRange,   // an index not below the vertex count (at(): its place in the list,
                           // count(): its value)
        NonFinitePosition, // a position coordinate that is NaN or infinite (at(): the vertex)
        TooLarge,          // more than the format's lengths can hold (count(): the bytes needed)
        OutOfMemory,       // the encoder's own few buffers could not be had
        Output,            // the caller's sink refused a piece (see ByteSink)
        File,              // the file could not be written (file(): which step and why)
    };

    // Success, with the file's length.
    static MeshResult written(std::uint64_t bytes) { return MeshResult(Error::None, 0, bytes); }
    static MeshResult refused(Error error, std::uint64_t at = 0, std::uint64_t count = 0) {
        return MeshResult(error, at, count);
    }
    static MeshResult fileFailed(const FileResult& file) {
        MeshResult result(Error::File, 0, 0);
        result.fileResult = file;
        return result;
    }

    bool ok() const { return failure == Error::None; }
    explicit operator bool() const { return ok(); }
    Error error() const { return failure; }
    // The bytes written on success; otherwise as the error says.
    std::uint64_t count() const { return number; }
    std::uint64_t at() const { return place; }
    // For Error::File, the file writer's result; success otherwise.
    const FileResult& file() const { return fileResult; }

    // One line of English, without the file's name: "index 7 at place 2 is not below the
    // vertex count", "a GLB file holds at most 4294967295 bytes, and this mesh needs
    // 4300000000", "write: No space left on device". Empty on success.
    std::string message() const;

private:
    MeshResult(Error error, std::uint64_t at, std::uint64_t count)
        : failure(error), place(at), number(count) {}

    Error failure = Error::None;
    std::uint64_t place = 0;
    std::uint64_t number = 0;
    FileResult fileResult;
};

} // namespace trefoil
