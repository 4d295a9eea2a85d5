#pragma once

#include <trefoilknots/meshwriters/MeshFormat.h>

#include <vector>

namespace trefoil {

// Binary little-endian PLY: an ASCII header (with a "comment GENERATOR" line when the options
// give a generator), then one record per vertex of its floats (x, y, z, then nx, ny, nz when
// the mesh has normals, then s, t when it has texture coordinates: the header lists exactly
// these) and one per triangle (a count byte of 3 and three unsigned 32-bit vertex numbers,
// 0-based).
class PlyEncoder {
public:
    // encodeMesh for this format.
    static MeshResult encode(const MeshView& mesh, const MeshWriteOptions& options,
                             std::vector<unsigned char>& bytes) {
        return encodeMesh(MeshFormat::Ply, mesh, options, bytes);
    }
};

} // namespace trefoil
