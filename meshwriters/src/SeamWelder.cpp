#include <trefoilknots/meshwriters/SeamWelder.h>

#include <cstddef>
#include <limits>

namespace trefoil {

std::vector<unsigned int> SeamWelder::representatives(const MeshView& mesh) {
    std::vector<unsigned int> result(mesh.vertexCount);
    for (unsigned int i = 0; i < mesh.vertexCount; ++i)
        result[i] = i;

    using Layout = MeshView::SeamGrid::Layout;
    const MeshView::SeamGrid& grid = mesh.seams;
    const std::size_t rows = grid.rows, columns = grid.columns;
    const std::size_t expected = grid.layout == Layout::Shared    ? (rows + 1) * (columns + 1)
                                 : grid.layout == Layout::PerQuad ? 4 * rows * columns
                                                                  : 0;
    if (rows == 0 || columns == 0 || expected != mesh.vertexCount)
        return result;

    // The first vertex met at each distinct grid point; vertices run in increasing order, so it
    // is the lowest-numbered one.
    constexpr unsigned int NONE = std::numeric_limits<unsigned int>::max();
    std::vector<unsigned int> first(rows * columns, NONE);
    auto weld = [&](unsigned int vertex, std::size_t r, std::size_t c) {
        unsigned int& owner = first[(r % rows) * columns + c % columns];
        if (owner == NONE)
            owner = vertex;
        result[vertex] = owner;
    };
    if (grid.layout == Layout::Shared) {
        for (std::size_t r = 0; r <= rows; ++r)
            for (std::size_t c = 0; c <= columns; ++c)
                weld(static_cast<unsigned int>(r * (columns + 1) + c), r, c);
        return result;
    }
    // The second and third corners of each quad, as (row, column) steps.
    const std::size_t secondRow = grid.rowSecond ? 1 : 0, thirdRow = 1 - secondRow;
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c) {
            const auto base = static_cast<unsigned int>(4 * (r * columns + c));
            weld(base, r, c);
            weld(base + 1, r + secondRow, c + 1 - secondRow);
            weld(base + 2, r + thirdRow, c + 1 - thirdRow);
            weld(base + 3, r + 1, c + 1);
        }
    return result;
}

} // namespace trefoil
