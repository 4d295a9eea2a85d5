/*
 * Picks a format from a file name and writes a mesh to a file, a caller's sink or a vector. The
 * three writing functions share one path: a MeshEncoding is prepared, which refuses a bad mesh
 * before any output, and then produces its bytes into a sink. They differ in where the bytes land
 * and in how a failure is reported and undone.
 */
#include <trefoilknots/meshwriters/MeshFormat.h>

#include "MeshEncoding.h"

#include <trefoilknots/files/SafeFileWriter.h>

#include <cctype>
#include <new>
#include <string>

namespace trefoil {

namespace {

// Appends to a vector; a piece that does not fit in memory is refused and remembered.
class VectorSink : public ByteSink {
public:
    explicit VectorSink(std::vector<unsigned char>& bytes) : target(bytes) {}

    // Returning false instead of throwing lets the encoder stop in its usual way. Pieces appended
    // earlier stay in the vector until encodeMesh() cuts them off.
    bool put(const unsigned char* bytes, std::size_t size) override {
        try {
            target.insert(target.end(), bytes, bytes + size);
            return true;
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            return false;
        }
    }

    bool outOfMemory = false;

private:
    std::vector<unsigned char>& target;
};

// Counts what reaches the caller's sink, so that success can say how long the file was.
class CountedSink : public ByteSink {
public:
    explicit CountedSink(ByteSink& sink) : target(sink) {}

    bool put(const unsigned char* bytes, std::size_t size) override {
        if (!target.put(bytes, size))
            return false;
        // Added only after the sink has taken the piece, so a refused one is not counted.
        count += size;
        return true;
    }

    std::uint64_t count = 0;

private:
    ByteSink& target;
};

} // namespace

std::optional<MeshFormat> formatFromFileName(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    const std::size_t dot = fileName.find_last_of('.');
    // A dot before the last slash belongs to a folder: in "dir.obj/mesh" the dot is at 3 and the
    // slash at 7, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension(fileName.substr(dot));
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can hold.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".obj")
        return MeshFormat::Obj;
    if (extension == ".ply")
        return MeshFormat::Ply;
    if (extension == ".stl")
        return MeshFormat::Stl;
    if (extension == ".glb")
        return MeshFormat::Glb;
    return std::nullopt;
}

const char* meshFormatExtensions() {
    return ".obj, .ply, .stl or .glb";
}

MeshResult writeMesh(MeshFormat format, const MeshView& mesh, const MeshWriteOptions& options,
                     ByteSink& sink) {
    MeshEncoding encoding(format, mesh, options);
    // Must come before produce(), which streams the PLY header or GLB JSON made here.
    if (const MeshResult prepared = encoding.prepare(); !prepared)
        return prepared;
    CountedSink counted(sink);
    // Two causes end here, and outOfMemory() tells them apart: the encoder had no buffer, or the
    // sink refused a piece. Pieces the sink took before that are not taken back.
    if (!encoding.produce(counted))
        return MeshResult::refused(encoding.outOfMemory() ? MeshResult::Error::OutOfMemory
                                                          : MeshResult::Error::Output);
    return MeshResult::written(counted.count);
}

MeshResult encodeMesh(MeshFormat format, const MeshView& mesh, const MeshWriteOptions& options,
                      std::vector<unsigned char>& bytes) {
    MeshEncoding encoding(format, mesh, options);
    if (const MeshResult prepared = encoding.prepare(); !prepared)
        return prepared;
    // The caller's own bytes end here; they are kept on failure and left out of the returned
    // count.
    const std::size_t before = bytes.size();
    VectorSink sink(bytes);
    try {
        // Reserving a known length spares the vector from growing as pieces arrive. OBJ has no
        // length in advance, so there it grows as needed.
        if (const std::optional<std::uint64_t> size = encoding.size())
            bytes.reserve(before + static_cast<std::size_t>(*size));
    } catch (const std::bad_alloc&) {
        return MeshResult::refused(MeshResult::Error::OutOfMemory);
    }
    // Both ways to fail are a lack of memory here, since VectorSink refuses a piece only on
    // std::bad_alloc. Shrinking back to the old size allocates nothing.
    if (!encoding.produce(sink)) {
        bytes.resize(before);
        return MeshResult::refused(MeshResult::Error::OutOfMemory);
    }
    return MeshResult::written(bytes.size() - before);
}

MeshResult writeMeshFile(const char* path, MeshFormat format, const MeshView& mesh,
                         const MeshWriteOptions& options, SafeFileWriter::Waiting waiting) {
    MeshEncoding encoding(format, mesh, options);
    if (const MeshResult prepared = encoding.prepare(); !prepared)
        return prepared;
    // The writer asks for the length when it writes in place; the bytes are counted as they go.
    class Counting : public ByteProducer {
    public:
        explicit Counting(const MeshEncoding& inner) : encoding(inner) {}
        std::optional<std::uint64_t> size() const override { return encoding.size(); }
        bool produce(ByteSink& sink) const override {
            // Starts from zero on each call, so the count is that of the latest run and not a sum.
            CountedSink counted(sink);
            const bool complete = encoding.produce(counted);
            count = counted.count;
            return complete;
        }
        mutable std::uint64_t count = 0;

    private:
        const MeshEncoding& encoding;
    } content(encoding);
    const FileResult written = SafeFileWriter::write(path, content, waiting);
    if (!written) {
        // A missing encoder buffer reaches the writer as a failed Produce step; it is reported as
        // OutOfMemory, while other failures keep the writer's step and reason.
        if (written.step() == FileResult::Step::Produce && encoding.outOfMemory())
            return MeshResult::refused(MeshResult::Error::OutOfMemory);
        return MeshResult::fileFailed(written);
    }
    // Taken from the bytes counted on the way, because size() gives nothing for OBJ.
    return MeshResult::written(content.count);
}

} // namespace trefoil
