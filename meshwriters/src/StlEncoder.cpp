#include <trefoilknots/meshwriters/StlEncoder.h>

#include <trefoilknots/meshwriters/LittleEndianBytes.h>
#include <trefoilknots/meshwriters/SeamWelder.h>

#include <cstring>

namespace trefoil {

std::vector<unsigned char> StlEncoder::encode(const MeshView& mesh) {
    const std::vector<unsigned int> welded = SeamWelder::representatives(
        mesh.positions, mesh.vertexCount, SeamWelder::toleranceFor(mesh));
    auto corner = [&](unsigned int t, int k) {
        return mesh.position(welded[mesh.indices[3 * t + k]]);
    };

    LittleEndianBytes out;
    out.reserve(84 + 50u * mesh.triangleCount());
    char header[80] = {};
    std::strncpy(header, "binary STL written by meshgen", sizeof header);
    out.putText({header, sizeof header});
    out.putU32(mesh.triangleCount());
    for (unsigned int t = 0; t < mesh.triangleCount(); ++t) {
        const Vector3 a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
        const Vector3 face = (b - a).cross(c - a);
        const float length = face.length();
        const Vector3 normal = length > 0.0f ? face * (1.0f / length) : Vector3(0, 0, 0);
        for (const Vector3& v : {normal, a, b, c}) {
            out.putF32(v.x);
            out.putF32(v.y);
            out.putF32(v.z);
        }
        out.putU16(0);
    }
    return out.take();
}

} // namespace trefoil
