#pragma once

#include <trefoilknots/meshwriters/MeshFormat.h>

#include <vector>

namespace trefoil {

// Wavefront OBJ text: a comment "# GENERATOR: V vertices, T triangles" (without "GENERATOR: "
// when the options give none), then one "v x y z" line per vertex, in vertex order, then one
// "vt s t" line per vertex when the mesh has texture coordinates and one "vn x y z" line per
// vertex when it has normals, then one face line per triangle with 1-based numbers: "f a/a/a
// b/b/b c/c/c" with both (position, texture coordinate and normal share the vertex's number),
// "f a/a ..." with texture coordinates only, "f a//a ..." with normals only, "f a b c" with
// neither. Numbers are written in the shortest form that reads back to the same float,
// independent of the locale.
class ObjEncoder {
public:
    // encodeMesh for this format.
    static MeshResult encode(const MeshView& mesh, const MeshWriteOptions& options,
                             std::vector<unsigned char>& bytes) {
        return encodeMesh(MeshFormat::Obj, mesh, options, bytes);
    }
};

} // namespace trefoil
