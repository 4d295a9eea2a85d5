#pragma once

#include <trefoilknots/geometry/Export.h>

#include <vector>

namespace trefoil {

// In-place operations shared by the mesh classes, on their lists: positions and normals of 3
// floats per vertex, interleaved records of 8 floats (position, normal, texture coordinate) in
// the same vertex order, and triangle indices 3 per triangle.

// Writes one interleaved record per vertex: position, normal, texture coordinate (2 floats per
// vertex in texCoords). Resized to fit, so a same-sized mesh is rewritten without allocating.
TREFOILKNOTS_GEOMETRY_EXPORT void interleaveMesh(const std::vector<float>& vertices, const std::vector<float>& normals,
                    const std::vector<float>& texCoords, std::vector<float>& interleaved);

// Quarter-turns every position and normal from axis `from` onto axis `to` (1 = X, 2 = Y, 3 = Z;
// from != to) and rewrites them in the interleaved records. Texture coordinates and indices
// stay.
TREFOILKNOTS_GEOMETRY_EXPORT void turnMeshUpAxis(std::vector<float>& vertices, std::vector<float>& normals,
                    std::vector<float>& interleaved, int from, int to);

// Turns the mesh inside out: every normal negated (in both forms), the first and third index of
// every triangle swapped, so the winding flips with the normals. Twice restores the mesh.
TREFOILKNOTS_GEOMETRY_EXPORT void turnMeshInsideOut(std::vector<float>& normals, std::vector<float>& interleaved,
                       std::vector<unsigned int>& indices);

} // namespace trefoil
