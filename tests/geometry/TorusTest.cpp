#include "tests/geometry/MeshChecks.h"
#include <trefoilknots/geometry/Torus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace trefoil;

namespace {

using TorusCase = std::tuple<int, int, bool, int>; // sectors, sides, smooth, upAxis

class TorusProperties : public ::testing::TestWithParam<TorusCase> {};

TEST_P(TorusProperties, ClosedOutwardSurfaceWithConsistentLists) {
    // Plain variables, not a structured binding: the lambdas below capture them.
    const auto n = std::get<0>(GetParam());
    const auto m = std::get<1>(GetParam());
    const auto smooth = std::get<2>(GetParam());
    const auto upAxis = std::get<3>(GetParam());
    const float R = 1.0f;
    const float r = 0.5f;
    const Torus torus(R, r, n, m, smooth, upAxis);
    expectConsistent(torus);
    const MeshLists lists = copyLists(torus);
    EXPECT_EQ(torus.getVertexCount(), smooth ? (n + 1u) * (m + 1u) : 4u * n * m);
    EXPECT_EQ(torus.getIndexCount(), 6u * n * m);
    EXPECT_EQ(torus.getLineIndexCount(), 4u * n * m);

    // Outward: the offset from the tube's centre circle, found in the torus's own frame.
    const auto offset = [&](const Vector3& p) {
        const Vector3 own = toOwnFrame(p, upAxis);
        const float radial = std::sqrt(own.x * own.x + own.y * own.y);
        const Vector3 centre(R * own.x / radial, R * own.y / radial, 0.0f);
        return fromOwnFrame(own - centre, upAxis);
    };
    EXPECT_EQ(
        countInwardTriangles(lists, [&](const Vector3& p, unsigned int) { return offset(p); }), 0u);

    unsigned int badNormals = 0;
    for (unsigned int v = 0; v < lists.vertexCount(); ++v) {
        const Vector3 normal = lists.normal(v);
        badNormals += !(std::fabs(normal.length() - 1.0f) < 1e-5f);
        badNormals += !(normal.dot(offset(lists.vertex(v))) > 0.0f);
        // Every point lies on the surface.
        badNormals += !(std::fabs(offset(lists.vertex(v)).length() - r) < 1e-5f);
    }
    EXPECT_EQ(badNormals, 0u);

    if (smooth) {
        // Each side ring closes around the axis up to rounding, with s from 0 to 1, and the
        // last side ring comes back onto the first with t = 1.
        for (int i = 0; i <= m; ++i) {
            const unsigned int first = i * (n + 1);
            const unsigned int last = first + n;
            EXPECT_LT((lists.vertex(first) - lists.vertex(last)).length(), 1e-5f);
            EXPECT_EQ(lists.texCoords[2 * first], 0.0f);
            EXPECT_EQ(lists.texCoords[2 * last], 1.0f);
        }
        for (int j = 0; j <= n; ++j) {
            const unsigned int last = m * (n + 1) + j;
            EXPECT_LT((lists.vertex(j) - lists.vertex(last)).length(), 1e-5f);
            EXPECT_EQ(lists.texCoords[2 * last + 1], 1.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CountsShadingsAxes, TorusProperties,
                         ::testing::Combine(::testing::Values(8, 36), ::testing::Values(3, 18),
                                            ::testing::Bool(), ::testing::Values(1, 2, 3)));

TEST(Torus, FirstVertexAndItsSeamTwin) {
    const Torus torus(1, 0.5f, 36, 18, true, 3);
    const MeshLists lists = copyLists(torus);
    // Vertex 0: inner equator, sector 0.
    EXPECT_FLOAT_EQ(lists.vertices[0], 0.5f);
    EXPECT_EQ(lists.vertices[1], 0.0f);
    EXPECT_NEAR(lists.vertices[2], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(lists.normals[0], -1.0f);
    EXPECT_EQ(lists.normals[1], 0.0f);
    EXPECT_NEAR(lists.normals[2], 0.0f, 1e-6f);
    EXPECT_EQ(lists.texCoords[0], 0.0f);
    EXPECT_EQ(lists.texCoords[1], 0.0f);
    // Vertex 36: the same point, a full turn around the axis later.
    EXPECT_NEAR(lists.vertices[3 * 36], 0.5f, 1e-6f);
    EXPECT_NEAR(lists.vertices[3 * 36 + 1], 0.0f, 1e-6f);
    EXPECT_NEAR(lists.vertices[3 * 36 + 2], 0.0f, 1e-6f);
    EXPECT_EQ(lists.texCoords[2 * 36], 1.0f);
    EXPECT_EQ(lists.texCoords[2 * 36 + 1], 0.0f);
    // The next side ring starts above the inner equator (side angle below pi).
    EXPECT_GT(lists.vertices[3 * 37 + 2], 0.0f);
}

TEST(Torus, UpAxisYMapsZOntoY) {
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        const MeshLists own = copyLists(Torus(1, 0.5f, 36, 18, smooth, 3));
        Torus torus(1, 0.5f, 36, 18, smooth, 3);
        torus.setUpAxis(2);
        const MeshLists turned = copyLists(torus);
        ASSERT_EQ(turned.vertices.size(), own.vertices.size());
        unsigned int mismatches = 0;
        for (unsigned int v = 0; v < own.vertexCount(); ++v) {
            const Vector3 p = own.vertex(v), q = turned.vertex(v);
            const Vector3 n = own.normal(v), nq = turned.normal(v);
            mismatches += q.x != p.x || q.y != p.z || q.z != -p.y;
            mismatches += nq.x != n.x || nq.y != n.z || nq.z != -n.y;
        }
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST(Torus, SetRaisesCountsAndTwoSidesLieFlat) {
    Torus torus(1, 0.5f, 36, 18, true, 3);
    torus.set(1, 0.5f, 2, 1, true, 9);
    EXPECT_EQ(torus.getSectorCount(), 3);
    EXPECT_EQ(torus.getSideCount(), 2);
    EXPECT_EQ(torus.getUpAxis(), 3);
    expectConsistent(torus);
    // Side angles pi, 0 and -pi: the inner and outer equators only.
    const MeshLists lists = copyLists(torus);
    for (unsigned int v = 0; v < lists.vertexCount(); ++v)
        EXPECT_NEAR(lists.vertices[3 * v + 2], 0.0f, 1e-6f) << "vertex " << v;
}

TEST(Torus, FlatNormalsAreUnitAtEveryScale) {
    // Quads whose edge cross products are far shorter than 1e-6 (a thin tube, a small torus),
    // or whose squared lengths overflow in single precision (a huge one).
    for (const auto& [major, minor] :
         {std::pair{1.0f, 1e-5f}, {1e-3f, 5e-4f}, {3e10f, 1.5e10f}, {1e17f, 1e16f}}) {
        SCOPED_TRACE(testing::Message() << major << " " << minor);
        const Torus torus(major, minor, 36, 18, false, 3);
        expectConsistent(torus);
        const MeshLists lists = copyLists(torus);
        for (unsigned int v = 0; v < lists.vertexCount(); ++v)
            ASSERT_NEAR(lists.normal(v).length(), 1.0f, 1e-5f) << "vertex " << v;
    }

    // A normal tube: every face normal has unit length, the same on its quad's four vertices.
    const MeshLists normal = copyLists(Torus(1, 0.5f, 36, 18, false, 3));
    for (unsigned int q = 0; q < normal.vertexCount() / 4; ++q) {
        EXPECT_NEAR(normal.normal(4 * q).length(), 1.0f, 1e-5f);
        for (unsigned int c = 1; c < 4; ++c)
            EXPECT_TRUE(sameVector(normal.normal(4 * q + c), normal.normal(4 * q))) << "quad " << q;
    }
}

TEST(Torus, PrintSelfDescribesTheTorus) {
    const Torus torus(1, 0.5f, 36, 18, true, 2);
    ::testing::internal::CaptureStdout();
    torus.printSelf();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "===== Torus =====\n"
                   "  Major Radius: 1\n"
                   "  Minor Radius: 0.5\n"
                   "  Sector Count: 36\n"
                   "    Side Count: 18\n"
                   "Smooth Shading: true\n"
                   "       Up Axis: Y\n"
                   "Triangle Count: 1296\n"
                   "   Index Count: 3888\n"
                   "  Vertex Count: 703\n"
                   "  Normal Count: 703\n"
                   "TexCoord Count: 703\n");
}

} // namespace
