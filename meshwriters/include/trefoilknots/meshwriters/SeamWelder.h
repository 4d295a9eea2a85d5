#pragma once

#include <trefoilknots/meshwriters/Export.h>

#include <trefoilknots/geometry/MeshView.h>

#include <vector>

namespace trefoil {

// Finds the vertices that are copies of one point. The mesh classes repeat the points of a
// seam (where a texture coordinate wraps from 1 back to 0, or where a flat mesh gives every quad
// corners of its own), and a repeated point is computed again rather than copied, so the copies
// agree only up to rounding. A format without per-vertex data, such as STL, writes every copy
// with its representative's position, and then readers that merge equal positions see the
// surface closed.
//
// The copies are known by the mesh's structure (MeshView::seams), never guessed from distances:
// at any size and any sector count, grid point (r, c) is the same point as (r mod rows,
// c mod columns), and no two other vertices are ever merged.
class TREFOILKNOTS_MESHWRITERS_EXPORT SeamWelder {
public:
    // The lowest-numbered vertex at the same grid point as `vertex` (itself when there is none),
    // worked out from the numbers alone, in constant time and without memory of its own.
    // `vertex` is below mesh.vertexCount. Identity for a mesh without a seam grid, or whose
    // vertex count does not match its grid's.
    static unsigned int representative(const MeshView& mesh, unsigned int vertex);

    // representative() of every vertex, in order. Throws std::bad_alloc when the list does not
    // fit in memory.
    static std::vector<unsigned int> representatives(const MeshView& mesh);
};

} // namespace trefoil
