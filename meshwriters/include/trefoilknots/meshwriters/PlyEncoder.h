#pragma once

#include <trefoilknots/geometry/MeshView.h>

#include <vector>

namespace trefoil {

// Binary little-endian PLY: an ASCII header, then one record per vertex of eight floats
// (x, y, z, nx, ny, nz, s, t) and one per triangle (a count byte of 3 and three unsigned 32-bit
// vertex numbers, 0-based).
class PlyEncoder {
public:
    static std::vector<unsigned char> encode(const MeshView& mesh);
};

} // namespace trefoil
