#pragma once

#include <trefoilknots/geometry/MeshView.h>

#include <vector>

namespace trefoil {

// Wavefront OBJ text: one "v x y z", "vt s t" and "vn x y z" line per vertex, in vertex order,
// then one "f a/a/a b/b/b c/c/c" line per triangle with 1-based numbers (position, texture
// coordinate and normal share the vertex's number). Numbers are written in the shortest form
// that reads back to the same float, independent of the locale.
class ObjEncoder {
public:
    static std::vector<unsigned char> encode(const MeshView& mesh);
};

} // namespace trefoil
