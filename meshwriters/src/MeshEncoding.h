#pragma once

#include <trefoilknots/files/ByteProducer.h>
#include <trefoilknots/meshwriters/MeshFormat.h>

#include <string>

namespace trefoil {

// One mesh in one format, checked before anything is written and then streamed: a
// ByteProducer, so that SafeFileWriter writes it as it is encoded, and the one path every
// writing function takes.
class MeshEncoding : public ByteProducer {
public:
    // The view and the options must outlive the object.
    MeshEncoding(MeshFormat format, const MeshView& mesh, const MeshWriteOptions& options)
        : fileFormat(format), view(mesh), settings(options) {}

    // Checks the mesh (checkMesh, then the format's own limits) and prepares what goes before
    // the first byte. Success (with the file's length, 0 when not known in advance) or why the
    // mesh is refused; call before produce.
    MeshResult prepare();

    std::optional<std::uint64_t> size() const override;
    // False when the sink refused a piece or the buffer could not be had (outOfMemory()).
    bool produce(ByteSink& sink) const override;
    bool outOfMemory() const { return noBuffer; }

private:
    MeshFormat fileFormat;
    const MeshView& view;
    const MeshWriteOptions& settings;
    std::string prefix; // PLY's header or GLB's JSON
    std::optional<std::uint64_t> length;
    mutable bool noBuffer = false;
};

} // namespace trefoil
