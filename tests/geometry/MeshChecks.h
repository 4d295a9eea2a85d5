#pragma once

// Helpers shared by the mesh tests: a copy of every list of a mesh, so that two states can be
// compared, and the checks every mesh must pass whatever its parameters.

#include <trefoilknots/math/Vector3.h>

#include <gtest/gtest.h>

#include <vector>

namespace trefoil {

inline bool sameVector(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

struct MeshLists {
    std::vector<float> vertices;
    std::vector<float> normals;
    std::vector<float> texCoords;
    std::vector<unsigned int> indices;
    std::vector<unsigned int> lineIndices;
    std::vector<float> interleaved;

    Vector3 vertex(unsigned int i) const {
        return {vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]};
    }
    Vector3 normal(unsigned int i) const {
        return {normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]};
    }
    unsigned int vertexCount() const { return (unsigned int)vertices.size() / 3; }
    unsigned int triangleCount() const { return (unsigned int)indices.size() / 3; }

    bool operator==(const MeshLists&) const = default;
};

// Copies every list through the mesh's public queries.
template <class Mesh> MeshLists copyLists(const Mesh& mesh) {
    MeshLists lists;
    const unsigned int count = mesh.getVertexCount();
    lists.vertices.assign(mesh.getVertices(), mesh.getVertices() + 3 * count);
    lists.normals.assign(mesh.getNormals(), mesh.getNormals() + 3 * mesh.getNormalCount());
    lists.texCoords.assign(mesh.getTexCoords(), mesh.getTexCoords() + 2 * mesh.getTexCoordCount());
    lists.indices.assign(mesh.getIndices(), mesh.getIndices() + mesh.getIndexCount());
    lists.lineIndices.assign(mesh.getLineIndices(),
                             mesh.getLineIndices() + mesh.getLineIndexCount());
    const unsigned int floats = mesh.getInterleavedVertexSize() / 4;
    lists.interleaved.assign(mesh.getInterleavedVertices(), mesh.getInterleavedVertices() + floats);
    return lists;
}

// Sizes agree with each other, every index names a vertex, the interleaved array repeats the
// separate lists record by record, and the byte sizes match the element counts.
template <class Mesh> void expectConsistent(const Mesh& mesh) {
    const MeshLists lists = copyLists(mesh);
    const unsigned int count = mesh.getVertexCount();
    ASSERT_GT(count, 0u);
    EXPECT_EQ(mesh.getNormalCount(), count);
    EXPECT_EQ(mesh.getTexCoordCount(), count);
    EXPECT_EQ(mesh.getInterleavedStride(), 32);
    ASSERT_EQ(lists.interleaved.size(), 8u * count);
    EXPECT_EQ(mesh.getIndexCount() % 3, 0u);
    EXPECT_EQ(mesh.getTriangleCount() * 3, mesh.getIndexCount());
    EXPECT_EQ(mesh.getIndexSize(), 4 * mesh.getIndexCount());
    EXPECT_EQ(mesh.getInterleavedVertexSize(), 32 * count);

    unsigned int outOfRange = 0;
    for (unsigned int index : lists.indices)
        outOfRange += index >= count;
    for (unsigned int index : lists.lineIndices)
        outOfRange += index >= count;
    EXPECT_EQ(outOfRange, 0u);

    unsigned int mismatches = 0;
    for (unsigned int i = 0; i < count; ++i) {
        const float* record = &lists.interleaved[8 * i];
        for (int c = 0; c < 3; ++c) {
            mismatches += record[c] != lists.vertices[3 * i + c];
            mismatches += record[3 + c] != lists.normals[3 * i + c];
        }
        mismatches += record[6] != lists.texCoords[2 * i];
        mismatches += record[7] != lists.texCoords[2 * i + 1];
    }
    EXPECT_EQ(mismatches, 0u);

    unsigned int badTexCoords = 0;
    for (float value : lists.texCoords)
        badTexCoords += !(value >= 0.0f && value <= 1.0f);
    EXPECT_EQ(badTexCoords, 0u);
}

// Counts triangles whose face normal (b - a) x (c - a) does not point the way `outward` says
// for the triangle's centroid: counter-clockwise winding seen from outside gives 0. `outward`
// maps a centroid and the triangle's number to a direction pointing out of the surface there.
template <class Outward>
unsigned int countInwardTriangles(const MeshLists& lists, Outward outward) {
    unsigned int inward = 0;
    for (unsigned int t = 0; t < lists.triangleCount(); ++t) {
        const Vector3 a = lists.vertex(lists.indices[3 * t]);
        const Vector3 b = lists.vertex(lists.indices[3 * t + 1]);
        const Vector3 c = lists.vertex(lists.indices[3 * t + 2]);
        const Vector3 face = (b - a).cross(c - a);
        const Vector3 centroid = (a + b + c) * (1.0f / 3.0f);
        inward += !(face.dot(outward(centroid, t)) > 0.0f);
    }
    return inward;
}

// The mesh's up-axis turn, from its own frame (axis Z) to a mesh built with `upAxis`.
inline Vector3 fromOwnFrame(const Vector3& p, int upAxis) {
    switch (upAxis) {
    case 1:
        return {p.z, p.y, -p.x};
    case 2:
        return {p.x, p.z, -p.y};
    default:
        return p;
    }
}

// The inverse of the mesh's up-axis turn: brings a point of a mesh built with `upAxis` back to
// the mesh's own frame, whose axis is Z. Written out here rather than taken from the library.
inline Vector3 toOwnFrame(const Vector3& p, int upAxis) {
    switch (upAxis) {
    case 1: // built as (z, y, -x)
        return {-p.z, p.y, p.x};
    case 2: // built as (x, z, -y)
        return {p.x, -p.z, p.y};
    default:
        return p;
    }
}

} // namespace trefoil
