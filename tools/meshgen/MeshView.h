#pragma once

// A read-only view of a mesh in the form the mesh classes keep it: positions and normals of 3
// floats per vertex, texture coordinates of 2, and 32-bit triangle indices, 3 per triangle,
// counter-clockwise seen from outside. The view owns nothing: the lists belong to the mesh and
// stay valid only as long as the mesh is neither rebuilt nor destroyed.
struct MeshView {
    const float* positions = nullptr;
    const float* normals = nullptr;
    const float* texCoords = nullptr;
    unsigned int vertexCount = 0;
    const unsigned int* indices = nullptr;
    unsigned int indexCount = 0;

    unsigned int triangleCount() const { return indexCount / 3; }

    // TrefoilKnot and Torus, or anything with the same queries.
    template <class Mesh> static MeshView of(const Mesh& mesh) {
        MeshView view;
        view.positions = mesh.getVertices();
        view.normals = mesh.getNormals();
        view.texCoords = mesh.getTexCoords();
        view.vertexCount = mesh.getVertexCount();
        view.indices = mesh.getIndices();
        view.indexCount = mesh.getIndexCount();
        return view;
    }
};
