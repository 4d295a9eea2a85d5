#pragma once

#include <trefoilknots/geometry/MeshView.h>

#include <vector>

namespace trefoil {

// Binary STL: an 80-byte header (which does not begin with "solid", so that no reader takes
// the file for the text form), the triangle count as an unsigned 32-bit number, then per
// triangle its unit face normal, its three corners in the mesh's winding and a 16-bit attribute
// count of 0, all little endian.
//
// STL has no vertices of its own, only corners: copies of one point (see SeamWelder) are written
// with one position, bit for bit, so that a reader merging equal positions closes every seam.
// The face normal is that of the written corners, (b - a) x (c - a) normalised at any scale
// (Vector3::faceNormal); for a triangle whose corners lie on one line, the normalised sum of its
// vertices' normals, each normalised first, and (0, 0, 0) only when that is zero too.
class StlEncoder {
public:
    static std::vector<unsigned char> encode(const MeshView& mesh);
};

} // namespace trefoil
