#include <trefoilknots/meshwriters/SeamWelder.h>

#include <algorithm>
#include <cstddef>

namespace trefoil {

namespace {

using Layout = MeshView::SeamGrid::Layout;

bool gridMatches(const MeshView& mesh) {
    const MeshView::SeamGrid& grid = mesh.seams;
    const std::size_t rows = grid.rows, columns = grid.columns;
    const std::size_t expected = grid.layout == Layout::Shared    ? (rows + 1) * (columns + 1)
                                 : grid.layout == Layout::PerQuad ? 4 * rows * columns
                                                                  : 0;
    return rows != 0 && columns != 0 && expected == mesh.vertexCount;
}

} // namespace

unsigned int SeamWelder::representative(const MeshView& mesh, unsigned int vertex) {
    if (!gridMatches(mesh))
        return vertex;
    const MeshView::SeamGrid& grid = mesh.seams;
    const std::size_t rows = grid.rows, columns = grid.columns;
    if (grid.layout == Layout::Shared) {
        // Rows run first, so the copy in row r mod rows and column c mod columns comes first.
        const std::size_t r = vertex / (columns + 1), c = vertex % (columns + 1);
        return static_cast<unsigned int>((r % rows) * (columns + 1) + c % columns);
    }
    // The vertex's grid point, brought into the grid; then the four corners that can lie on it,
    // one in each quad around it, and the lowest-numbered of them. Steps wrap by a comparison,
    // not a division: the STL writer asks this for every corner.
    const std::size_t quad = vertex / 4, corner = vertex % 4;
    const std::size_t secondRow = grid.rowSecond ? 1 : 0;
    // (row, column) steps of corners 0 to 3, as MeshView documents them.
    const std::size_t stepRow[4] = {0, secondRow, 1 - secondRow, 1};
    const std::size_t stepColumn[4] = {0, 1 - secondRow, secondRow, 1};
    const std::size_t quadRow = quad / columns, quadColumn = quad - quadRow * columns;
    std::size_t pointRow = quadRow + stepRow[corner];
    std::size_t pointColumn = quadColumn + stepColumn[corner];
    pointRow -= pointRow == rows ? rows : 0;
    pointColumn -= pointColumn == columns ? columns : 0;
    std::size_t lowest = vertex;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t r = pointRow >= stepRow[k] ? pointRow - stepRow[k] : rows - 1;
        const std::size_t c =
            pointColumn >= stepColumn[k] ? pointColumn - stepColumn[k] : columns - 1;
        lowest = std::min(lowest, 4 * (r * columns + c) + k);
    }
    return static_cast<unsigned int>(lowest);
}

std::vector<unsigned int> SeamWelder::representatives(const MeshView& mesh) {
    std::vector<unsigned int> result(mesh.vertexCount);
    for (unsigned int i = 0; i < mesh.vertexCount; ++i)
        result[i] = representative(mesh, i);
    return result;
}

} // namespace trefoil
