#include <trefoilknots/meshwriters/PlyEncoder.h>

#include <trefoilknots/meshwriters/LittleEndianBytes.h>

#include <string>

namespace trefoil {

std::vector<unsigned char> PlyEncoder::encode(const MeshView& mesh) {
    LittleEndianBytes out;
    const std::string header = "ply\n"
                               "format binary_little_endian 1.0\n"
                               "comment meshgen\n"
                               "element vertex " +
                               std::to_string(mesh.vertexCount) +
                               "\n"
                               "property float x\n"
                               "property float y\n"
                               "property float z\n"
                               "property float nx\n"
                               "property float ny\n"
                               "property float nz\n"
                               "property float s\n"
                               "property float t\n"
                               "element face " +
                               std::to_string(mesh.triangleCount()) +
                               "\n"
                               "property list uchar uint vertex_indices\n"
                               "end_header\n";
    out.reserve(header.size() + 32u * mesh.vertexCount + 13u * mesh.triangleCount());
    out.putText(header);
    for (unsigned int i = 0; i < mesh.vertexCount; ++i) {
        for (int c = 0; c < 3; ++c)
            out.putF32(mesh.positions[3 * i + c]);
        for (int c = 0; c < 3; ++c)
            out.putF32(mesh.normals[3 * i + c]);
        out.putF32(mesh.texCoords[2 * i]);
        out.putF32(mesh.texCoords[2 * i + 1]);
    }
    for (unsigned int t = 0; t < mesh.triangleCount(); ++t) {
        out.putU8(3);
        for (int corner = 0; corner < 3; ++corner)
            out.putU32(mesh.indices[3 * t + corner]);
    }
    return out.take();
}

} // namespace trefoil
