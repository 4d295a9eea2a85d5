#include <trefoilknots/meshwriters/SeamWelder.h>

#include <gtest/gtest.h>

#include <vector>

using namespace trefoil;

namespace {

using Layout = MeshView::SeamGrid::Layout;

std::vector<unsigned int> weld(MeshView::SeamGrid grid, unsigned int vertexCount) {
    MeshView view;
    view.vertexCount = vertexCount;
    view.seams = grid;
    return SeamWelder::representatives(view);
}

// Copies are known by their numbers alone: the positions are never read (the views hold none).
TEST(SeamWelderTest, TheLastRowAndColumnAreTheFirst) {
    const struct {
        const char* what;
        MeshView::SeamGrid grid;
        unsigned int vertexCount;
        std::vector<unsigned int> expected;
    } cases[] = {
        // Rows of 3 vertices: the last of each is the first; the last row is row 0.
        {"shared 2 x 2", {Layout::Shared, 2, 2, false}, 9, {0, 1, 0, 3, 4, 3, 0, 1, 0}},
        // Corners (r, c), (r, c+1), (r+1, c), (r+1, c+1) of quads (0,0), (0,1), (1,0), (1,1).
        {"per quad, column second",
         {Layout::PerQuad, 2, 2, false},
         16,
         {0, 1, 2, 3, 1, 0, 3, 2, 2, 3, 0, 1, 3, 2, 1, 0}},
        // The same grid with corners (r, c), (r+1, c), (r, c+1), (r+1, c+1).
        {"per quad, row second",
         {Layout::PerQuad, 2, 2, true},
         16,
         {0, 1, 2, 3, 2, 3, 0, 1, 1, 0, 3, 2, 3, 2, 1, 0}},
        {"one row of quads wraps onto itself",
         {Layout::Shared, 1, 3, false},
         8,
         {0, 1, 2, 0, 0, 1, 2, 0}},
        {"no grid welds nothing", {Layout::None, 2, 2, false}, 4, {0, 1, 2, 3}},
        {"a grid that does not match the vertices welds nothing",
         {Layout::Shared, 2, 2, false},
         8,
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"an empty grid welds nothing", {Layout::PerQuad, 0, 5, false}, 2, {0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(weld(c.grid, c.vertexCount), c.expected) << c.what;
}

} // namespace
