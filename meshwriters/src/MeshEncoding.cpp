#include "MeshEncoding.h"

#include "FormatStreams.h"

#include <trefoilknots/meshwriters/GlbEncoder.h>

#include <cmath>
#include <new>

namespace trefoil {

namespace formats {

std::string plainText(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        plain += (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    return plain;
}

} // namespace formats

namespace {

// What the counts alone show, before any list is read.
MeshResult checkCounts(const MeshView& mesh) {
    using Error = MeshResult::Error;
    if (mesh.indexCount == 0)
        return MeshResult::refused(Error::NoTriangles);
    if (mesh.indexCount % 3 != 0)
        return MeshResult::refused(Error::PartialTriangle, 0, mesh.indexCount);
    if (!mesh.indices)
        return MeshResult::refused(Error::MissingIndices, 0, mesh.indexCount);
    if (mesh.vertexCount > 0 && !mesh.positions)
        return MeshResult::refused(Error::MissingPositions, 0, mesh.vertexCount);
    return MeshResult::written(0);
}

// Every index and position, looked at before the first byte, so that no format reads past a
// list or writes a number a reader cannot take.
MeshResult checkContents(const MeshView& mesh) {
    using Error = MeshResult::Error;
    for (unsigned int i = 0; i < mesh.indexCount; ++i)
        if (mesh.indices[i] >= mesh.vertexCount)
            return MeshResult::refused(Error::IndexOutOfRange, i, mesh.indices[i]);
    const std::size_t coordinates = std::size_t{3} * mesh.vertexCount;
    for (std::size_t i = 0; i < coordinates; ++i)
        if (!std::isfinite(mesh.positions[i]))
            return MeshResult::refused(Error::NonFinitePosition, i / 3);
    return MeshResult::written(0);
}

} // namespace

MeshResult checkMesh(const MeshView& mesh) {
    if (const MeshResult counts = checkCounts(mesh); !counts)
        return counts;
    return checkContents(mesh);
}

MeshResult MeshEncoding::prepare() {
    // The format's limits come between the counts and the lists: a view claiming more indices
    // than a GLB can hold is refused before a single index is read.
    if (const MeshResult counts = checkCounts(view); !counts)
        return counts;
    try {
        switch (fileFormat) {
        case MeshFormat::Obj:
            length.reset(); // text: known only once written
            break;
        case MeshFormat::Ply:
            prefix = formats::plyHeader(view, settings);
            length = formats::plySize(view, prefix);
            break;
        case MeshFormat::Stl:
            length = formats::stlSize(view);
            break;
        case MeshFormat::Glb: {
            prefix = formats::glbJson(view, settings);
            const bool normals = view.normals != nullptr, texCoords = view.texCoords != nullptr;
            const std::uint64_t total = GlbEncoder::fileSize(prefix.size(), view.vertexCount,
                                                             view.indexCount, normals, texCoords);
            // Every length in the file is 32 bits: refuse before they could wrap.
            if (total > GlbEncoder::MOST_BYTES)
                return MeshResult::refused(MeshResult::Error::TooLarge, 0, total);
            length = total;
            break;
        }
        }
    } catch (const std::bad_alloc&) {
        return MeshResult::refused(MeshResult::Error::OutOfMemory);
    }
    if (const MeshResult contents = checkContents(view); !contents)
        return contents;
    return MeshResult::written(length.value_or(0));
}

std::optional<std::uint64_t> MeshEncoding::size() const {
    return length;
}

bool MeshEncoding::produce(ByteSink& sink) const {
    LittleEndianBytes out(sink);
    noBuffer = !out.allocated();
    if (noBuffer)
        return false;
    switch (fileFormat) {
    case MeshFormat::Obj:
        formats::obj(view, settings, out);
        break;
    case MeshFormat::Ply:
        formats::ply(view, prefix, out);
        break;
    case MeshFormat::Stl:
        formats::stl(view, settings, out);
        break;
    case MeshFormat::Glb:
        formats::glb(view, prefix, out);
        break;
    }
    return out.finish();
}

} // namespace trefoil
