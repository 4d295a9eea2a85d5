#include "tests/geometry/MeshChecks.h"
#include <trefoilknots/geometry/TrefoilKnot.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace trefoil;

namespace {

constexpr float TWO_PI = 6.2831855f;

// The knot's curve near ring k of n, sampled independently of the library in the knot's own
// frame: from a little before ring k to a little after ring k + 1. Looking only there keeps
// the strands that pass close by, where the lobes crowd the middle, out of the search.
Vector3 nearestOnCurve(const Vector3& p, int leaves, int k, int n) {
    const double step = 2.0 * M_PI / n;
    Vector3 best;
    float bestDistance = INFINITY;
    for (int s = 0; s <= 60; ++s) {
        const double t = (k - 1 + 3.0 * s / 60) * step;
        const Vector3 q(float(0.5 * std::sin(t) - std::sin((leaves - 1) * t)),
                        float(std::cos((leaves - 1) * t) + 0.5 * std::cos(t)),
                        float(0.5 * std::sin(leaves * t)));
        const float d = (p - q).dot(p - q);
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

// Vertex number of point i (0..m) of ring k (0..n), in either shading. In flat shading quad
// (k, i) holds ring k points i, i+1 and then ring k+1 points i, i+1.
unsigned int ringVertex(bool smooth, int n, int m, int k, int i) {
    if (smooth)
        return (unsigned int)(k * (m + 1) + i);
    const int quadRing = k < n ? k : n - 1;
    const int quadSide = i < m ? i : m - 1;
    const int corner = (k < n ? 0 : 2) + (i < m ? 0 : 1);
    return (unsigned int)(4 * (quadRing * m + quadSide) + corner);
}

// The rings of a mesh, read through its vertex lists: ring k's points, its centre (the mean of
// its m distinct points, which lies on the curve) and the normal of its plane.
struct Rings {
    MeshLists lists;
    bool smooth;
    int n, m;

    explicit Rings(const TrefoilKnot& knot)
        : lists(copyLists(knot)), smooth(knot.getSmooth()), n(knot.getSectorCount()),
          m(knot.getSideCount()) {}
    Vector3 point(int k, int i) const { return lists.vertex(ringVertex(smooth, n, m, k, i)); }
    Vector3 centre(int k) const {
        Vector3 sum;
        for (int i = 0; i < m; ++i)
            sum = sum + point(k, i);
        return sum * (1.0f / (float)m);
    }
    Vector3 axis(int k) const {
        const Vector3 c = centre(k);
        Vector3 sum;
        for (int i = 0; i < m; ++i)
            sum = sum + (point(k, i) - c).cross(point(k, i + 1) - c);
        sum.normalize();
        return sum;
    }
    // How far ring k (1..n) is turned about its axis against ring k - 1 slid along the curve
    // onto ring k's plane, right-handed about the direction of travel; the mean over its points.
    double turn(int k) const {
        const Vector3 c = centre(k);
        const Vector3 d = c - centre(k - 1);
        const Vector3 normal = axis(k);
        double sum = 0;
        for (int i = 0; i < m; ++i) {
            const Vector3 before = point(k - 1, i);
            const Vector3 slid =
                before + d * ((normal.dot(c) - normal.dot(before)) / normal.dot(d));
            const Vector3 from = slid - c;
            const Vector3 to = point(k, i) - c;
            sum += std::atan2((double)normal.dot(from.cross(to)), (double)from.dot(to));
        }
        return sum / m;
    }
};

using KnotCase = std::tuple<int, int, bool, int>; // leaves, tubeMode, smooth, upAxis

class KnotProperties : public ::testing::TestWithParam<KnotCase> {};

TEST_P(KnotProperties, ClosedOutwardTubeWithConsistentLists) {
    // Plain variables, not a structured binding: the lambdas below capture them.
    const auto leaves = std::get<0>(GetParam());
    const auto tubeMode = std::get<1>(GetParam());
    const auto smooth = std::get<2>(GetParam());
    const auto upAxis = std::get<3>(GetParam());
    // Odd sector counts in half the cases of each leaves count and each mode.
    const int n = 30 * leaves + (leaves + tubeMode) % 2;
    const int m = 3 + leaves % 5;
    const TrefoilKnot knot(1, 0.5f, 0.2f, leaves, n, m, smooth, upAxis, tubeMode);
    expectConsistent(knot);
    const MeshLists lists = copyLists(knot);
    const unsigned int expectedVertices = smooth ? (n + 1) * (m + 1) : 4 * n * m;
    EXPECT_EQ(knot.getVertexCount(), expectedVertices);
    EXPECT_EQ(knot.getIndexCount(), 6u * n * m);
    EXPECT_EQ(knot.getLineIndexCount(), 4u * n * m);

    // The seam: ring n lies exactly on ring 0, with s running from 0 to 1 along the tube and t
    // from 0 to 1 around it.
    unsigned int seamMismatches = 0;
    for (int i = 0; i <= m; ++i) {
        const unsigned int first = ringVertex(smooth, n, m, 0, i);
        const unsigned int last = ringVertex(smooth, n, m, n, i);
        for (int c = 0; c < 3; ++c) {
            seamMismatches += lists.vertices[3 * first + c] != lists.vertices[3 * last + c];
            if (smooth)
                seamMismatches += lists.normals[3 * first + c] != lists.normals[3 * last + c];
        }
        EXPECT_EQ(lists.texCoords[2 * first], 0.0f);
        EXPECT_EQ(lists.texCoords[2 * last], 1.0f);
        EXPECT_EQ(lists.texCoords[2 * first + 1], (float)i / (float)m);
    }
    EXPECT_EQ(seamMismatches, 0u);
    // Texture coordinates at every vertex: s = k / n along the tube, t = i / m around it. A flat
    // quad's corners are ring k, k + 1 and side i, i + 1.
    unsigned int offGrid = 0;
    for (unsigned int v = 0; v < lists.vertexCount(); ++v) {
        const int corner = smooth ? 0 : (int)v % 4;
        const int quad = (int)v / 4;
        const int ring = smooth ? (int)v / (m + 1) : quad / m + corner / 2;
        const int side = smooth ? (int)v % (m + 1) : quad % m + corner % 2;
        offGrid += !(std::fabs(lists.texCoords[2 * v] - (float)ring / (float)n) <= 1e-6f);
        offGrid += !(std::fabs(lists.texCoords[2 * v + 1] - (float)side / (float)m) <= 1e-6f);
    }
    EXPECT_EQ(offGrid, 0u);

    // The wireframe: each quad (k, i) gives the edge around the tube from point i to i + 1 of
    // ring k, and the edge along it from ring k to ring k + 1 at point i; never a diagonal.
    unsigned int wrongEdges = 0;
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < m; ++i) {
            const unsigned int* edges = &lists.lineIndices[4 * (k * m + i)];
            const Vector3 corner = lists.vertex(ringVertex(smooth, n, m, k, i));
            wrongEdges += !sameVector(lists.vertex(edges[0]), corner);
            wrongEdges += !sameVector(lists.vertex(edges[1]),
                                      lists.vertex(ringVertex(smooth, n, m, k, i + 1)));
            wrongEdges += !sameVector(lists.vertex(edges[2]), corner);
            wrongEdges += !sameVector(lists.vertex(edges[3]),
                                      lists.vertex(ringVertex(smooth, n, m, k + 1, i)));
        }
    }
    EXPECT_EQ(wrongEdges, 0u);

    // The cross-section: ring 0 is a circle of the tube radius about the curve's first point in
    // both modes; in Transform mode every ring is one, about its own centre.
    const Rings rings(knot);
    const Vector3 start = fromOwnFrame(Vector3(0, 1.5f, 0), upAxis);
    unsigned int offCircle = 0;
    for (int k = 0; k <= (tubeMode == 1 ? n : 0); ++k) {
        const Vector3 centre = k == 0 ? start : rings.centre(k);
        for (int i = 0; i <= m; ++i)
            offCircle += !(std::fabs((rings.point(k, i) - centre).length() - 0.2f) < 1e-5f);
    }
    EXPECT_EQ(offCircle, 0u);

    // Around the tube, point m repeats point 0 up to rounding.
    for (int k = 0; k <= n; k += n / 6) {
        const Vector3 gap = lists.vertex(ringVertex(smooth, n, m, k, 0)) -
                            lists.vertex(ringVertex(smooth, n, m, k, m));
        EXPECT_LT(gap.length(), 1e-5f) << "ring " << k;
    }

    // Outward: from the nearest point of the curve to the surface, found in the knot's own
    // frame and turned like the mesh. Triangles come two per quad, quads ring by ring.
    const auto outward = [&](const Vector3& p, int ring) {
        const Vector3 own = toOwnFrame(p, upAxis);
        return fromOwnFrame(own - nearestOnCurve(own, leaves, ring, n), upAxis);
    };
    EXPECT_EQ(
        countInwardTriangles(
            lists, [&](const Vector3& p, unsigned int t) { return outward(p, (int)t / 2 / m); }),
        0u);
    if (!smooth) {
        // Each quad's four vertices carry its face normal, which agrees with its winding.
        unsigned int disagreeing = 0;
        for (unsigned int t = 0; t < lists.triangleCount(); ++t) {
            const Vector3 a = lists.vertex(lists.indices[3 * t]);
            const Vector3 face = (lists.vertex(lists.indices[3 * t + 1]) - a)
                                     .cross(lists.vertex(lists.indices[3 * t + 2]) - a);
            for (int c = 0; c < 3; ++c)
                disagreeing += !(lists.normal(lists.indices[3 * t + c]).dot(face) > 0.0f);
        }
        EXPECT_EQ(disagreeing, 0u);
    }

    unsigned int badNormals = 0;
    for (unsigned int v = 0; v < lists.vertexCount(); ++v) {
        const Vector3 normal = lists.normal(v);
        badNormals += !(std::fabs(normal.length() - 1.0f) < 1e-5f);
        const int ring = smooth ? (int)v / (m + 1) : (int)v / 4 / m;
        badNormals += !(normal.dot(outward(lists.vertex(v), ring)) > 0.0f);
    }
    EXPECT_EQ(badNormals, 0u);

    // No jump at the seam: the last step along the tube is no longer than the others, which
    // fails when the closing turn is left in or corrected the wrong way.
    float longestStep = 0.0f;
    for (int k = 0; k + 2 <= n; ++k) {
        for (int i = 0; i <= m; ++i) {
            const Vector3 step = lists.vertex(ringVertex(smooth, n, m, k + 1, i)) -
                                 lists.vertex(ringVertex(smooth, n, m, k, i));
            longestStep = std::max(longestStep, step.length());
        }
    }
    for (int i = 0; i <= m; ++i) {
        const Vector3 seamStep = lists.vertex(ringVertex(smooth, n, m, n, i)) -
                                 lists.vertex(ringVertex(smooth, n, m, n - 1, i));
        EXPECT_LE(seamStep.length(), 1.5f * longestStep) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(LeavesModesShadingsAxes, KnotProperties,
                         ::testing::Combine(::testing::Range(2, 11), ::testing::Values(0, 1),
                                            ::testing::Bool(), ::testing::Values(1, 2, 3)));

TEST(TrefoilKnot, RingsShareTheClosingTurnEquallyOnlyWhenOneIsDue) {
    struct Case {
        const char* name;
        TrefoilKnot knot;
        double lowest, highest; // bounds for the turn of every measured ring
        int measured;           // rings 1 .. measured; 0 for all of 1 .. n - 1
    };
    const Case cases[] = {
        // Closing angles below 0.017: the rings already meet and none is turned. Just above it
        // they are turned back by phi / n.
        {"closing angle 0.0167", TrefoilKnot(1, 1.15f, 0.2f, 3, 41, 6, true, 3, 0), -1e-5, 1e-5, 0},
        {"closing angle 0.0178", TrefoilKnot(1, 1.15f, 0.2f, 3, 40, 6, true, 3, 0), -0.00046,
         -0.00043, 0},
        {"closing angle 0.0097, flat", TrefoilKnot(1, 1.15f, 0.2f, 3, 38, 6, false, 2, 0), -1e-5,
         1e-5, 0},
        // Just short of a full turn: still spread over the rings, by a tiny forward share.
        {"closing angle 2 pi - 0.0058", TrefoilKnot(1, 1.15f, 0.2f, 3, 33, 6, true, 3, 0), 1e-5,
         0.017 / 33, 0},
        // The application's knots, closing angle about 4.06: forward by (2 pi - phi) / n.
        {"smooth knot", TrefoilKnot(1, 0.5f, 0.2f, 3, 180, 18, true, 3, 0), 0.01235, 0.01245, 0},
        {"flat knot", TrefoilKnot(1, 0.5f, 0.2f, 3, 60, 6, false, 3, 0), 0.0370, 0.0372, 0},
        {"odd sector count", TrefoilKnot(1, 0.5f, 0.2f, 3, 61, 7, true, 1, 0), 0.0363, 0.0367, 0},
        // Closing angle just below pi: back by phi / n.
        {"two leaves", TrefoilKnot(1, 0.5f, 0.2f, 2, 180, 8, true, 3, 0), -0.0175, -0.0170, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rings rings(c.knot);
        const int last = c.measured > 0 ? c.measured : rings.n - 1;
        double smallest = INFINITY;
        double largest = -INFINITY;
        for (int k = 1; k <= last; ++k) {
            smallest = std::min(smallest, rings.turn(k));
            largest = std::max(largest, rings.turn(k));
        }
        EXPECT_GE(smallest, c.lowest);
        EXPECT_LE(largest, c.highest);
        EXPECT_LT(largest - smallest, 2e-5) << "every ring takes the same share";
    }
    // A curve sampled so coarsely for its ten leaves that some rings are carried over rigidly
    // rather than slid, which the measure above cannot follow: its closing angle, 0.0167, is
    // still below the least one corrected, and the rings are left as they came.
    for (const bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "ten leaves, 25 sectors" : "ten leaves, 25 sectors, flat");
        const TrefoilKnot knot(1, 1, 0.2f, 10, 25, 5, smooth, 3, 0);
        EXPECT_GT(knot.getClosingAngle(), 0.016f);
        EXPECT_LT(knot.getClosingAngle(), 0.017f);
        EXPECT_EQ(knot.getTwistStep(), 0.0f);
    }
}

TEST(TrefoilKnot, ClosingTurnOfTheApplicationKnots) {
    struct Case {
        int sectors;
        int sides;
        bool smooth;
        float step;
    };
    for (const Case& c : {Case{180, 18, true, 0.0124f}, Case{60, 6, false, 0.0371f}}) {
        SCOPED_TRACE(c.sectors);
        const TrefoilKnot knot(1, 0.5f, 0.2f, 3, c.sectors, c.sides, c.smooth, 3, 0);
        const float phi = knot.getClosingAngle();
        EXPECT_NEAR(phi, 4.06f, 0.01f);
        // phi beyond pi: the rings turn forward by what is missing to a full turn.
        EXPECT_EQ(knot.getTwistStep(), (TWO_PI - phi) / (float)c.sectors);
        EXPECT_NEAR(knot.getTwistStep(), c.step, 0.00005f);
    }
}

TEST(TrefoilKnot, ClosingTurnTakesTheShortWay) {
    // With 2 leaves the closing angle lies near pi: on one side of it the rings turn back by
    // phi, on the other forward by 2*pi - phi, each less than half a turn in total.
    const TrefoilKnot below(1, 0.5f, 0.2f, 2, 180, 8, true, 3, 0);
    ASSERT_LE(below.getClosingAngle(), 3.1415927f);
    EXPECT_EQ(below.getTwistStep(), -below.getClosingAngle() / 180.0f);
    const TrefoilKnot above(1, 0.5f, 0.2f, 2, 60, 8, true, 3, 0);
    ASSERT_GT(above.getClosingAngle(), 3.1415927f);
    EXPECT_EQ(above.getTwistStep(), (TWO_PI - above.getClosingAngle()) / 60.0f);

    // A nearly flat curve closes almost untwisted, just short of a full turn: still corrected,
    // by a tiny forward step.
    const TrefoilKnot flat(1, 0.001f, 0.2f, 3, 180, 8, true, 3, 0);
    EXPECT_GT(flat.getClosingAngle(), TWO_PI - 0.017f);
    EXPECT_GT(flat.getTwistStep(), 0.0f);
    EXPECT_LT(flat.getTwistStep(), 1e-6f);
}

TEST(TrefoilKnot, SetClampsEveryParameter) {
    TrefoilKnot knot(1, 0.5f, 0.2f, 3, 60, 6, true, 3, 1);
    knot.set(2, 0.25f, 0.1f, 0, 5, 1, false, 7, 5);
    EXPECT_EQ(knot.getMajorRadius(), 2.0f);
    EXPECT_EQ(knot.getMinorRadius(), 0.25f);
    EXPECT_EQ(knot.getTubeRadius(), 0.1f);
    EXPECT_EQ(knot.getLeavesCount(), 2);
    EXPECT_EQ(knot.getSectorCount(), 18);
    EXPECT_EQ(knot.getSideCount(), 2);
    EXPECT_FALSE(knot.getSmooth());
    EXPECT_EQ(knot.getUpAxis(), 3);
    EXPECT_EQ(knot.getTubeMode(), 0);
    EXPECT_EQ(knot.getVertexCount(), 4u * 18 * 2);
    expectConsistent(knot);

    knot.set(2, 0.25f, 0.1f, 3, 60, 6, true, 0, 1);
    EXPECT_EQ(knot.getUpAxis(), 3);
    EXPECT_EQ(knot.getTubeMode(), 1);
}

TEST(TrefoilKnot, EffectiveSettersRebuildLikeAFreshKnot) {
    TrefoilKnot knot(1, 0.5f, 0.2f, 3, 60, 6, true, 2, 0);
    knot.setLeavesCount(1); // raised to 2
    EXPECT_EQ(knot.getLeavesCount(), 2);
    EXPECT_TRUE(copyLists(knot) == copyLists(TrefoilKnot(1, 0.5f, 0.2f, 2, 60, 6, true, 2, 0)));
    knot.setSectorCount(10); // raised to 18
    knot.setSideCount(0);    // raised to 2
    knot.setTubeRadius(0.3f);
    knot.setMinorRadius(0.4f);
    knot.setMajorRadius(1.5f);
    knot.setTubeMode(1);
    knot.setSmooth(false);
    EXPECT_TRUE(copyLists(knot) == copyLists(TrefoilKnot(1.5f, 0.4f, 0.3f, 2, 18, 2, false, 2, 1)));
}

TEST(TrefoilKnot, PrintSelfDescribesTheSmoothKnot) {
    const TrefoilKnot knot(1, 0.5f, 0.2f, 3, 180, 18, true, 3, 0);
    ::testing::internal::CaptureStdout();
    knot.printSelf();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::vector<std::string> expected = {
        "===== TrefoilKnot =====", "  Major Radius: 1",    "  Minor Radius: 0.5",
        "   Tube Radius: 0.2",     "  Leaves Count: 3",    "  Sector Count: 180",
        "    Side Count: 18",      "Smooth Shading: true", "       Up Axis: Z",
        "     Tube Mode: Project", "Triangle Count: 6480", "   Index Count: 19440",
        "  Vertex Count: 3439",    "  Normal Count: 3439", "TexCoord Count: 3439",
    };
    std::istringstream lines(out);
    std::string line;
    std::size_t count = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(count, expected.size()) << "extra line: " << line;
        EXPECT_EQ(line, expected[count]) << "line " << count + 1;
        ++count;
    }
    EXPECT_EQ(count, expected.size());
    EXPECT_EQ(out.back(), '\n');

    const TrefoilKnot other(2, 0.5f, 0.2f, 4, 60, 6, false, 1, 1);
    ::testing::internal::CaptureStdout();
    other.printSelf();
    const std::string otherOut = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(otherOut.find("\nSmooth Shading: false\n       Up Axis: X\n     Tube Mode: "
                            "Transform\n"),
              std::string::npos)
        << otherOut;
}

} // namespace
