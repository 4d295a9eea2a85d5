#pragma once

#include <trefoilknots/math/Vector3.h>

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

namespace trefoil {

namespace detail {
// Whether a mesh class has getSeamGrid(), asked the C++17 way so that the header needs no more.
template <class Mesh, class = void> struct HasSeamGrid : std::false_type {};
template <class Mesh>
struct HasSeamGrid<Mesh, std::void_t<decltype(std::declval<const Mesh&>().getSeamGrid())>>
    : std::true_type {};
} // namespace detail

// A read-only view of a mesh in the form the mesh classes keep it: positions and normals of 3
// floats per vertex, texture coordinates of 2, and 32-bit triangle indices, 3 per triangle,
// counter-clockwise seen from outside. The view owns nothing: the lists belong to the mesh and
// stay valid only as long as the mesh is neither rebuilt nor destroyed. A view of the user's own
// arrays is as good as one of our classes'.
//
// What a view must be for the mesh writers (which check all but the first and refuse a view
// that breaks them, see checkMesh in meshwriters):
// - each list that is not null holds at least its count: 3 * vertexCount floats of positions
//   and of normals, 2 * vertexCount of texture coordinates, indexCount indices (this alone
//   cannot be checked: a shorter list is read past);
// - at least one triangle, and indexCount a multiple of 3;
// - positions and indices present (not null) when their counts are above 0;
// - every index below vertexCount;
// - every position coordinate finite (no NaN, no infinity).
// Normals and texture coordinates are optional: null means the mesh has none, and the formats
// leave them out. Their values are written as they are.
//
// The tube meshes repeat the points of their seams (the last ring and the last point of each
// ring lie where the first do, computed again and so equal only up to rounding), and a flat
// mesh gives each quad corners of its own. `seams` says which vertices are copies of one point,
// by their numbers alone, for formats that keep positions but no vertices (see SeamWelder). A
// grid whose vertex count does not match vertexCount is ignored.
struct MeshView {
    // A grid of rows x columns quads whose row `rows` repeats row 0 and whose column `columns`
    // repeats column 0.
    struct SeamGrid {
        enum class Layout {
            // Nothing known: no vertex is taken for a copy of another.
            None,
            // Vertex r * (columns + 1) + c is grid point (r, c), 0 <= r <= rows, 0 <= c <= columns.
            Shared,
            // Quad q = r * columns + c owns vertices 4q .. 4q + 3: grid point (r, c), then
            // (r, c + 1) and (r + 1, c), in the opposite order when rowSecond is set, then
            // (r + 1, c + 1).
            PerQuad,
        };
        Layout layout = Layout::None;
        unsigned int rows = 0;
        unsigned int columns = 0;
        bool rowSecond = false;
    };

    const float* positions = nullptr;
    const float* normals = nullptr;
    const float* texCoords = nullptr;
    unsigned int vertexCount = 0;
    const unsigned int* indices = nullptr;
    unsigned int indexCount = 0;
    SeamGrid seams;

    unsigned int triangleCount() const { return indexCount / 3; }

    Vector3 position(unsigned int vertex) const {
        const float* p = positions + 3 * vertex;
        return {p[0], p[1], p[2]};
    }

    struct Box {
        std::array<float, 3> low{}, high{};
    };
    // The smallest and largest position on each axis, exactly as stored; all 0 without vertices.
    Box bounds() const {
        Box box;
        if (vertexCount == 0)
            return box;
        for (int c = 0; c < 3; ++c)
            box.low[c] = box.high[c] = positions[c];
        for (unsigned int i = 1; i < vertexCount; ++i)
            for (int c = 0; c < 3; ++c) {
                box.low[c] = std::min(box.low[c], positions[3 * i + c]);
                box.high[c] = std::max(box.high[c], positions[3 * i + c]);
            }
        return box;
    }

    // TrefoilKnot and Torus, or anything with the same queries (getSeamGrid optional).
    template <class Mesh> static MeshView of(const Mesh& mesh) {
        MeshView view;
        view.positions = mesh.getVertices();
        view.normals = mesh.getNormals();
        view.texCoords = mesh.getTexCoords();
        view.vertexCount = mesh.getVertexCount();
        view.indices = mesh.getIndices();
        view.indexCount = mesh.getIndexCount();
        if constexpr (detail::HasSeamGrid<Mesh>::value)
            view.seams = mesh.getSeamGrid();
        return view;
    }
};

} // namespace trefoil
