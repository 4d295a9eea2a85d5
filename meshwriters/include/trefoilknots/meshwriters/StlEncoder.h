#pragma once

#include <trefoilknots/meshwriters/MeshFormat.h>

#include <vector>

namespace trefoil {

// Binary STL: an 80-byte header, "binary STL written by GENERATOR" (or "binary STL" without a
// generator), cut to 80 bytes and padded with zeros (it never begins with "solid", so that no
// reader takes the file for the text form), the triangle count as an unsigned 32-bit number, then
// per triangle its unit face normal, its three corners in the mesh's winding and a 16-bit attribute
// count of 0, all little endian.
//
// STL has no vertices of its own, only corners: copies of one point (see SeamWelder) are written
// with one position, bit for bit, so that a reader merging equal positions closes every seam.
// The face normal is that of the written corners, (b - a) x (c - a) normalised at any scale
// (Vector3::faceNormal); for a triangle whose corners lie on one line, the normalised sum of its
// vertices' normals, each normalised first, and (0, 0, 0) when that is zero too or the mesh has
// no normals.
class StlEncoder {
public:
    // encodeMesh for this format.
    static MeshResult encode(const MeshView& mesh, const MeshWriteOptions& options,
                             std::vector<unsigned char>& bytes) {
        return encodeMesh(MeshFormat::Stl, mesh, options, bytes);
    }
};

} // namespace trefoil
