#pragma once

#include <trefoilknots/geometry/MeshView.h>

#include <vector>

// A mesh of a test's own arrays, as a user's program would hold one, and its view.
struct ArrayMesh {
    std::vector<float> positions, normals, texCoords;
    std::vector<unsigned int> indices;

    trefoil::MeshView view() const {
        trefoil::MeshView v;
        v.positions = positions.data();
        v.normals = normals.data();
        v.texCoords = texCoords.data();
        v.vertexCount = static_cast<unsigned int>(positions.size() / 3);
        v.indices = indices.data();
        v.indexCount = static_cast<unsigned int>(indices.size());
        return v;
    }
};
