// How the knot's rings are placed, checked from the public lists only: in Transform mode every
// vertex sits where its texture coordinate says (curve parameter from s, angle around the tube
// from t); in Project mode every ring lies in the plane of the Transform ring of the same
// number; and rebuilding with the same sizes allocates nothing.

#include "tests/geometry/MeshChecks.h"
#include "tests/support/AllocationCounter.h"
#include <trefoilknots/geometry/TrefoilKnot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace trefoil;

namespace {

struct BuildCase {
    int leaves;
    int sectors;
    int sides;
};

// Odd and even sector counts, the smallest side count, an odd one and a large one.
const std::vector<BuildCase> BUILD_CASES = {
    {2, 18, 2}, {3, 61, 3}, {4, 90, 7}, {5, 151, 18}, {7, 180, 48}, {10, 333, 5},
};

// The curve in the knot's own frame, in double precision, for the default radii (R = 1,
// r = 0.5), at parameter u.
Vector3 curveAt(int leaves, double u) {
    return {float(0.5 * std::sin(u) - std::sin((leaves - 1) * u)),
            float(std::cos((leaves - 1) * u) + 0.5 * std::cos(u)),
            float(0.5 * std::sin(leaves * u))};
}

// Point i of ring k, in the knot's own frame.
Vector3 ringPoint(const MeshLists& lists, bool smooth, int n, int m, int k, int i, int upAxis) {
    unsigned int v;
    if (smooth) {
        v = (unsigned int)(k * (m + 1) + i);
    } else {
        // Quad (k, i) holds ring k points i, i + 1, then ring k + 1 points i, i + 1.
        const int quadRing = k < n ? k : n - 1;
        const int quadSide = i < m ? i : m - 1;
        v = (unsigned int)(4 * (quadRing * m + quadSide) + (k < n ? 0 : 2) + (i < m ? 0 : 1));
    }
    return toOwnFrame(lists.vertex(v), upAxis);
}

TEST(TrefoilKnotBuild, TransformVerticesSitWhereTheirTexCoordsSay) {
    const float rho = 0.2f;
    for (const BuildCase& c : BUILD_CASES) {
        for (const bool smooth : {true, false}) {
            for (const int upAxis : {1, 2, 3}) {
                SCOPED_TRACE(::testing::Message()
                             << "leaves " << c.leaves << ", n " << c.sectors << ", m " << c.sides
                             << ", smooth " << smooth << ", up axis " << upAxis);
                const TrefoilKnot knot(1, 0.5f, rho, c.leaves, c.sectors, c.sides, smooth, upAxis,
                                       1);
                const MeshLists lists = copyLists(knot);
                // The ring's frame: T along the chord between the neighbouring samples, S = Z x T
                // across it, U = T x S.
                const double h = 2.0 * M_PI / c.sectors;
                unsigned int misplaced = 0, badNormals = 0;
                float worst = 0.0f;
                for (unsigned int v = 0; v < lists.vertexCount(); ++v) {
                    const double u = 2.0 * M_PI * lists.texCoords[2 * v];
                    const double theta = 2.0 * M_PI * lists.texCoords[2 * v + 1];
                    Vector3 tangent = curveAt(c.leaves, u + h) - curveAt(c.leaves, u - h);
                    tangent.normalize();
                    Vector3 side = Vector3(0, 0, 1).cross(tangent);
                    side.normalize();
                    const Vector3 up = tangent.cross(side);
                    const Vector3 radial =
                        side * float(std::cos(theta)) + up * float(std::sin(theta));
                    const Vector3 expected = curveAt(c.leaves, u) + radial * rho;
                    const float off = (toOwnFrame(lists.vertex(v), upAxis) - expected).length();
                    worst = std::max(worst, off);
                    misplaced += !(off < 1e-4f);
                    // Smooth: the normal points straight out from the curve; flat: the face's.
                    if (smooth)
                        badNormals += !(toOwnFrame(lists.normal(v), upAxis).dot(radial) > 0.9999f);
                }
                EXPECT_EQ(misplaced, 0u) << "worst distance " << worst;
                EXPECT_EQ(badNormals, 0u);
            }
        }
    }
}

TEST(TrefoilKnotBuild, ProjectRingsLieInTheTransformRingsPlanes) {
    const float rho = 0.2f;
    for (const BuildCase& c : BUILD_CASES) {
        for (const bool smooth : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "leaves " << c.leaves << ", n " << c.sectors
                                              << ", m " << c.sides << ", smooth " << smooth);
            const int n = c.sectors, m = c.sides;
            const MeshLists project =
                copyLists(TrefoilKnot(1, 0.5f, rho, c.leaves, n, m, smooth, 3, 0));
            const MeshLists transform =
                copyLists(TrefoilKnot(1, 0.5f, rho, c.leaves, n, m, smooth, 3, 1));

            // Ring 0 is placed the same way in both modes, and ring n lies exactly on it.
            unsigned int firstRingMismatches = 0;
            for (int i = 0; i <= m; ++i) {
                const Vector3 p = ringPoint(project, smooth, n, m, 0, i, 3);
                firstRingMismatches += !sameVector(p, ringPoint(transform, smooth, n, m, 0, i, 3));
                firstRingMismatches += !sameVector(p, ringPoint(project, smooth, n, m, n, i, 3));
            }
            EXPECT_EQ(firstRingMismatches, 0u);

            // Every other ring: in the plane through the centre of the Transform ring, across
            // the chord between the neighbouring centres, and still about rho from the centre.
            std::vector<Vector3> centres((std::size_t)n + 1);
            for (int k = 0; k <= n; ++k) {
                for (int i = 0; i < m; ++i)
                    centres[k] = centres[k] + ringPoint(transform, smooth, n, m, k, i, 3);
                centres[k] = centres[k] * (1.0f / (float)m);
            }
            unsigned int offPlane = 0, offRadius = 0, badNormals = 0;
            for (int k = 1; k < n; ++k) {
                Vector3 planeNormal = centres[k + 1] - centres[k - 1];
                planeNormal.normalize();
                for (int i = 0; i <= m; ++i) {
                    const Vector3 offset = ringPoint(project, smooth, n, m, k, i, 3) - centres[k];
                    offPlane += !(std::fabs(offset.dot(planeNormal)) < 1e-4f);
                    offRadius += !(std::fabs(offset.length() - rho) < 0.05f * rho);
                    // The twist correction turns a smooth ring's normals with its points.
                    if (smooth) {
                        Vector3 radial = offset;
                        radial.normalize();
                        const unsigned int v = (unsigned int)(k * (m + 1) + i);
                        badNormals += !(project.normal(v).dot(radial) > 0.9999f);
                    }
                }
            }
            EXPECT_EQ(offPlane, 0u);
            EXPECT_EQ(offRadius, 0u);
            EXPECT_EQ(badNormals, 0u);
        }
    }
}

TEST(TrefoilKnotBuild, SameSizeRebuildsAllocateNothing) {
    for (const int tubeMode : {0, 1}) {
        for (const bool smooth : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "tube mode " << tubeMode << ", smooth " << smooth);
            TrefoilKnot knot(1, 0.5f, 0.2f, 3, 180, 18, smooth, 2, tubeMode);
            allocation_counter::start();
            for (int leaves = 2; leaves <= 10; ++leaves)
                knot.setLeavesCount(leaves);
            knot.setTubeRadius(0.25f);
            knot.setMajorRadius(1.5f);
            knot.reverseNormals();
            knot.setUpAxis(1);
            knot.set(1, 0.5f, 0.2f, 3, 180, 18, smooth, 3, tubeMode);
            EXPECT_EQ(allocation_counter::stop(), 0);
            // ... and still builds the knot a fresh object builds.
            EXPECT_TRUE(copyLists(knot) ==
                        copyLists(TrefoilKnot(1, 0.5f, 0.2f, 3, 180, 18, smooth, 3, tubeMode)));
        }
    }
}

} // namespace
