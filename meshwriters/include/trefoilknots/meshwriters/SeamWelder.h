#pragma once

#include <trefoilknots/geometry/MeshView.h>

#include <vector>

namespace trefoil {

// Finds the vertices that are copies of one point. The mesh classes repeat the points of a
// seam (where a texture coordinate wraps from 1 back to 0, or where a flat mesh gives every quad
// corners of its own), and a repeated point is computed again rather than copied, so the copies
// agree only up to rounding. A format without per-vertex data, such as STL, writes every copy
// with its representative's position, and then readers that merge equal positions see the
// surface closed.
class SeamWelder {
public:
    // For each vertex, the lowest-numbered vertex within `tolerance` of it on every axis (itself
    // when there is none). A tolerance of 0 or less welds nothing.
    static std::vector<unsigned int> representatives(const float* positions, unsigned int count,
                                                     float tolerance);

    // A tolerance well above the rounding of a seam and well below the spacing of the mesh's
    // points: 1e-5 of the largest extent of the bounding box, and at most a quarter of the
    // shortest triangle edge that is not of length 0. 0 for a mesh without such an edge.
    static float toleranceFor(const MeshView& mesh);
};

} // namespace trefoil
