/*
 * Keeps a mesh's separate lists and its interleaved copy, 8 floats per vertex, in step.
 * interleaveMesh builds the copy; the other two functions then edit both forms in place and leave
 * texture coordinates alone.
 */
#include <trefoilknots/geometry/MeshOperations.h>

#include <trefoilknots/geometry/UpAxis.h>

#include <cstddef>
#include <utility>

namespace trefoil {

void interleaveMesh(const std::vector<float>& vertices, const std::vector<float>& normals,
                    const std::vector<float>& texCoords, std::vector<float>& interleaved) {
    // The positions set the count, so normals need at least 3 floats and texCoords 2 for each
    // vertex.
    const std::size_t count = vertices.size() / 3;
    interleaved.resize(count * 8);
    for (std::size_t i = 0; i < count; ++i) {
        float* record = &interleaved[i * 8];
        record[0] = vertices[i * 3];
        record[1] = vertices[i * 3 + 1];
        record[2] = vertices[i * 3 + 2];
        record[3] = normals[i * 3];
        record[4] = normals[i * 3 + 1];
        record[5] = normals[i * 3 + 2];
        record[6] = texCoords[i * 2];
        record[7] = texCoords[i * 2 + 1];
    }
}

void turnMeshUpAxis(std::vector<float>& vertices, std::vector<float>& normals,
                    std::vector<float>& interleaved, int from, int to) {
    const std::size_t count = vertices.size() / 3;
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &vertices[i * 3];
        float* nv = &normals[i * 3];
        // For example, from 3 to 1 turns (1, 2, 3) into (3, 2, -1).
        turnUpAxis(v[0], v[1], v[2], from, to);
        turnUpAxis(nv[0], nv[1], nv[2], from, to);
        // Copies the turned values instead of turning the record too, so both forms match exactly;
        // interleaved must already hold 8 floats per vertex.
        float* record = &interleaved[i * 8];
        record[0] = v[0];
        record[1] = v[1];
        record[2] = v[2];
        record[3] = nv[0];
        record[4] = nv[1];
        record[5] = nv[2];
    }
}

void turnMeshInsideOut(std::vector<float>& normals, std::vector<float>& interleaved,
                       std::vector<unsigned int>& indices) {
    for (float& value : normals) {
        value = -value;
    }
    for (std::size_t i = 0; i + 8 <= interleaved.size(); i += 8) {
        interleaved[i + 3] = -interleaved[i + 3];
        interleaved[i + 4] = -interleaved[i + 4];
        interleaved[i + 5] = -interleaved[i + 5];
    }
    // Triangle (a, b, c) becomes (c, b, a), which reverses its winding to agree with the negated
    // normals; a second call restores both.
    for (std::size_t i = 0; i + 3 <= indices.size(); i += 3) {
        std::swap(indices[i], indices[i + 2]);
    }
}

} // namespace trefoil
