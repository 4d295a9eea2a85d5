#include <trefoilknots/meshwriters/SeamWelder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace trefoil;

namespace {

TEST(SeamWelderTest, CopiesWithinTheToleranceShareTheLowestNumber) {
    const float one = 1.0f, nextToOne = std::nextafter(1.0f, 2.0f);
    const struct {
        const char* what;
        std::vector<float> positions;
        float tolerance;
        std::vector<unsigned int> expected;
    } cases[] = {
        {"rounding copies", {1, 2, 3, 0, 0, 0, nextToOne, 2, 3}, 1e-5f, {0, 1, 0}},
        {"three copies, the first wins",
         {0, 0, 5, one, 0, 5, nextToOne, 0, 5, 1, 0, 5},
         1e-5f,
         {0, 1, 1, 1}},
        {"beyond the tolerance on one axis", {0, 0, 0, 0, 0, 2e-5f}, 1e-5f, {0, 1}},
        {"across a cell boundary", {-1e-6f, 0, 0, 1e-6f, 0, 0}, 1e-5f, {0, 0}},
        {"negative coordinates", {-3, -4, -5, -3, -4, std::nextafter(-5.0f, 0.0f)}, 1e-5f, {0, 0}},
        {"no tolerance welds nothing", {1, 1, 1, 1, 1, 1}, 0.0f, {0, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SeamWelder::representatives(c.positions.data(),
                                              (unsigned int)c.positions.size() / 3, c.tolerance),
                  c.expected)
            << c.what;
    }
}

TEST(SeamWelderTest, ToleranceStaysBelowTheMeshSpacing) {
    // A 10-wide strip of two triangles: the extent rules.
    const std::vector<float> wide = {0, 0, 0, 10, 0, 0, 0, 1, 0, 10, 1, 0};
    const std::vector<unsigned int> quad = {0, 1, 2, 2, 1, 3};
    MeshView view;
    view.positions = wide.data();
    view.vertexCount = 4;
    view.indices = quad.data();
    view.indexCount = 6;
    EXPECT_FLOAT_EQ(SeamWelder::toleranceFor(view), 1e-4f);

    // A sliver 1e-6 high: a quarter of its shortest edge, so its corners stay apart.
    const std::vector<float> sliver = {0, 0, 0, 10, 0, 0, 0, 1e-6f, 0, 10, 1e-6f, 0};
    view.positions = sliver.data();
    EXPECT_FLOAT_EQ(SeamWelder::toleranceFor(view), 0.25e-6f);
    const std::vector<unsigned int> kept =
        SeamWelder::representatives(sliver.data(), 4, SeamWelder::toleranceFor(view));
    EXPECT_EQ(kept, (std::vector<unsigned int>{0, 1, 2, 3}));

    // Only edges of length 0: nothing to measure by.
    const std::vector<float> point = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    view.positions = point.data();
    view.vertexCount = 3;
    view.indexCount = 3;
    EXPECT_EQ(SeamWelder::toleranceFor(view), 0.0f);
}

} // namespace
