#include <trefoilknots/meshwriters/StlEncoder.h>

#include <trefoilknots/meshwriters/LittleEndianBytes.h>
#include <trefoilknots/meshwriters/SeamWelder.h>

#include <cstddef>
#include <cstring>

namespace trefoil {

std::vector<unsigned char> StlEncoder::encode(const MeshView& mesh) {
    const std::vector<unsigned int> welded = SeamWelder::representatives(mesh);
    auto corner = [&](unsigned int t, int k) {
        return mesh.position(welded[mesh.indices[3 * t + k]]);
    };
    auto vertexNormal = [&](unsigned int t, int k) {
        const float* n = mesh.normals + 3 * std::size_t{mesh.indices[3 * t + k]};
        return Vector3(n[0], n[1], n[2]).normalize();
    };

    LittleEndianBytes out;
    out.reserve(84 + 50u * mesh.triangleCount());
    char header[80] = {};
    std::strncpy(header, "binary STL written by meshgen", sizeof header);
    out.putText({header, sizeof header});
    out.putU32(mesh.triangleCount());
    for (unsigned int t = 0; t < mesh.triangleCount(); ++t) {
        const Vector3 a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
        Vector3 normal = Vector3::faceNormal(a, b, c);
        // Corners of a thin tube can round onto one line; the surface still faces somewhere.
        if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f)
            normal = (vertexNormal(t, 0) + vertexNormal(t, 1) + vertexNormal(t, 2)).normalize();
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
