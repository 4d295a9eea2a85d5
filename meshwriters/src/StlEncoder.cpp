#include <trefoilknots/meshwriters/StlEncoder.h>

#include "FormatStreams.h"
#include "ParallelBlocks.h"

#include <trefoilknots/meshwriters/SeamWelder.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace trefoil::formats {

std::uint64_t stlSize(const MeshView& mesh) {
    return 84 + 50ull * mesh.triangleCount();
}

void stl(const MeshView& mesh, const MeshWriteOptions& options, LittleEndianBytes& out) {
    auto corner = [&](std::size_t t, std::size_t k) {
        return mesh.position(SeamWelder::representative(mesh, mesh.indices[3 * t + k]));
    };
    auto vertexNormal = [&](std::size_t t, std::size_t k) {
        const float* n = mesh.normals + 3 * std::size_t{mesh.indices[3 * t + k]};
        return Vector3(n[0], n[1], n[2]).normalize();
    };

    const std::string generator = plainText(options.generator);
    const std::string words =
        generator.empty() ? "binary STL" : "binary STL written by " + generator;
    char header[80] = {};
    std::copy_n(words.begin(), std::min(words.size(), sizeof header), header);
    out.putText({header, sizeof header});
    out.putU32(mesh.triangleCount());
    // The seam welding and the face normals cost more than the bytes take to write: blocks of
    // triangles side by side where the options allow.
    putInBlocks(
        out, mesh.triangleCount(), options.threads, [&](std::size_t t, LittleEndianBytes& to) {
            const Vector3 a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
            Vector3 normal = Vector3::faceNormal(a, b, c);
            // Corners of a thin tube can round onto one line; the surface still faces somewhere,
            // where the mesh says so.
            if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f && mesh.normals)
                normal = (vertexNormal(t, 0) + vertexNormal(t, 1) + vertexNormal(t, 2)).normalize();
            for (const Vector3& v : {normal, a, b, c}) {
                to.putF32(v.x);
                to.putF32(v.y);
                to.putF32(v.z);
            }
            to.putU16(0);
        });
}

} // namespace trefoil::formats
