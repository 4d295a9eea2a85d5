/*
 * Writes a mesh as binary little-endian PLY: the text header is built first, its length enters the
 * computed file size, and the same string then precedes the data. The header's property list, the
 * byte counts in plySize and the order of writes in ply all describe one layout, so a change to
 * one has to be made in the others.
 */
#include <trefoilknots/meshwriters/PlyEncoder.h>

#include "FormatStreams.h"

#include <string>

namespace trefoil::formats {

std::string plyHeader(const MeshView& mesh, const MeshWriteOptions& options) {
    const std::string generator = plainText(options.generator);
    std::string header = "ply\n"
                         "format binary_little_endian 1.0\n";
    if (!generator.empty())
        header += "comment " + generator + "\n";
    header += "element vertex " + std::to_string(mesh.vertexCount) +
              "\n"
              "property float x\n"
              "property float y\n"
              "property float z\n";
    if (mesh.normals)
        header += "property float nx\n"
                  "property float ny\n"
                  "property float nz\n";
    if (mesh.texCoords)
        header += "property float s\n"
                  "property float t\n";
    header += "element face " + std::to_string(mesh.triangleCount()) +
              "\n"
              "property list uchar uint vertex_indices\n"
              "end_header\n";
    return header;
}

std::uint64_t plySize(const MeshView& mesh, const std::string& header) {
    const std::uint64_t vertexBytes = 12 + (mesh.normals ? 12 : 0) + (mesh.texCoords ? 8 : 0);
    // A face is one count byte and three 4-byte indices, 13 bytes. Four vertices with normals and
    // two triangles add 24 * 4 + 13 * 2 = 122 bytes to the header. Both products are computed in
    // 64 bits.
    return header.size() + vertexBytes * mesh.vertexCount + 13ull * mesh.triangleCount();
}

void ply(const MeshView& mesh, const std::string& header, LittleEndianBytes& out) {
    out.putText(header);
    for (std::size_t i = 0; i < mesh.vertexCount && !out.failed(); ++i) {
        for (std::size_t c = 0; c < 3; ++c)
            out.putF32(mesh.positions[3 * i + c]);
        if (mesh.normals)
            for (std::size_t c = 0; c < 3; ++c)
                out.putF32(mesh.normals[3 * i + c]);
        if (mesh.texCoords) {
            out.putF32(mesh.texCoords[2 * i]);
            out.putF32(mesh.texCoords[2 * i + 1]);
        }
    }
    for (std::size_t t = 0; t < mesh.triangleCount() && !out.failed(); ++t) {
        // The uchar length that the header's list property puts before each face's indices.
        out.putU8(3);
        for (std::size_t corner = 0; corner < 3; ++corner)
            out.putU32(mesh.indices[3 * t + corner]);
    }
}

} // namespace trefoil::formats
