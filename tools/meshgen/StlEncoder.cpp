/*
 * Builds a binary STL file in memory from an indexed mesh: vertices are welded first, then each
 * triangle's corners are looked up through the weld and written after a flat normal computed from
 * them.
 */
#include "tools/meshgen/StlEncoder.h"

#include "math/Vector3.h"
#include "tools/meshgen/LittleEndianBytes.h"
#include "tools/meshgen/SeamWelder.h"

#include <cmath>
#include <cstring>

std::vector<unsigned char> StlEncoder::encode(const MeshView& mesh) {
    const std::vector<unsigned int> welded = SeamWelder::representatives(
        mesh.positions, mesh.vertexCount, SeamWelder::toleranceFor(mesh));
    auto corner = [&](unsigned int t, int k) {
        const float* p = mesh.positions + 3 * welded[mesh.indices[3 * t + k]];
        return Vector3(p[0], p[1], p[2]);
    };

    LittleEndianBytes out;
    // 80 header bytes, 4 for the count, then 50 per triangle (12 floats and a 16-bit field): 2
    // triangles take 184.
    out.reserve(84 + 50u * mesh.triangleCount());
    char header[80] = {};
    std::strncpy(header, "binary STL written by meshgen", sizeof header);
    out.putText({header, sizeof header});
    out.putU32(mesh.triangleCount());
    for (unsigned int t = 0; t < mesh.triangleCount(); ++t) {
        const Vector3 a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
        const Vector3 face = (b - a).cross(c - a);
        const float length = std::sqrt(face.dot(face));
        // A triangle without area has no direction: it gets a zero normal, not a division by zero.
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
