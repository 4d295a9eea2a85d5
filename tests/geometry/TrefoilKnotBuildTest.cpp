// How the knot's rings are placed, checked from the public lists only: in Transform mode every
// vertex sits where its texture coordinate says (curve parameter from s, angle around the tube
// from t); in Project mode every ring lies in the plane of the Transform ring of the same
// number; every ring stays within reach of its path point, however coarse the sampling or large
// the radii; the meshes the plain slide builds well keep their exact bits; and rebuilding with
// the same sizes allocates nothing.

#include "tests/geometry/MeshChecks.h"
#include "tests/support/AllocationCounter.h"
#include <trefoilknots/geometry/TrefoilKnot.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The path point a vertex's ring is placed around: smooth vertex k(m + 1) + i is on ring k; a
// flat quad k * m + i owns two vertices of ring k, then two of ring k + 1.
unsigned int ringOf(bool smooth, int m, unsigned int v) {
    if (smooth)
        return v / (unsigned int)(m + 1);
    return v / (4u * (unsigned int)m) + (v % 4u >= 2u ? 1u : 0u);
}

struct Radii {
    float major, minor, tube;
};

// Over leaves, coarse and fine sampling, side counts, both shadings and both tube modes, at the
// default radii, at huge ones and with the thinnest tube accepted: every position finite, every
// point of ring k within its mode's reach of path point k (at t in Transform mode, between
// t / MOST_RING_STRETCH and MOST_RING_STRETCH * t in Project mode, up to rounding at the
// coordinates' size), every normal of unit length. Coarse sampling for many leaves zigzags the
// curve, where sliding each ring onto the next plane once grew coordinates a million times past the
// knot.
TEST(TrefoilKnotBuild, EveryRingStaysWithinReachOfItsPathPoint) {
    const Radii radii[] = {
        {1, 0.5f, 0.2f}, {1e9f, 5e8f, 2e8f}, {8e17f, 1e17f, 5e16f}, {1, 0.5f, 7.6e-7f}};
    std::vector<int> sectorCounts;
    for (int n = 18; n <= 48; ++n)
        sectorCounts.push_back(n);
    sectorCounts.insert(sectorCounts.end(), {53, 60, 64, 79, 97, 175, 180, 333});
    std::vector<int> leavesCounts;
    for (int leaves = 2; leaves <= 20; ++leaves)
        leavesCounts.push_back(leaves);
    leavesCounts.push_back(92);

    TrefoilKnot knot(1, 0.5f, 0.2f, 3, 18, 2, true, 3, 0);
    unsigned int meshes = 0, badMeshes = 0;
    for (const Radii& r : radii) {
        // Rounding of the coordinates, which for the thinnest tube is a good share of its
        // radius; the bound is otherwise the tube's own.
        const float slack = 4.0f * std::nextafter(r.major + r.minor + r.tube, INFINITY) -
                            4.0f * (r.major + r.minor + r.tube);
        for (const int leaves : leavesCounts) {
            for (const int n : sectorCounts) {
                for (const int m : {2, 3, 9}) {
                    // Three sides at every count; the other side counts, the huge radii and
                    // the thin tube on a subset, to keep the sweep short.
                    const bool wanted =
                        &r == &radii[0] ? m == 3 || n % 2 == 0 : m != 3 && n % 6 == 0;
                    if (!wanted)
                        continue;
                    for (const bool smooth : {true, false}) {
                        for (const int mode : {0, 1}) {
                            knot.set(r.major, r.minor, r.tube, leaves, n, m, smooth,
                                     1 + (leaves + n) % 3, mode);
                            ++meshes;
                            const float stretch = mode == 0 ? TrefoilKnot::MOST_RING_STRETCH : 1.0f;
                            const float nearest = r.tube / stretch * 0.9999f - slack;
                            const float reach = r.tube * stretch * 1.0001f + slack;
                            const float* positions = knot.getVertices();
                            const float* normals = knot.getNormals();
                            const std::vector<Vector3>& path = knot.getPathPoints();
                            unsigned int notFinite = 0, tooFar = 0, notUnit = 0;
                            float farthest = 0.0f;
                            for (unsigned int v = 0; v < knot.getVertexCount(); ++v) {
                                const Vector3 p(positions[3 * v], positions[3 * v + 1],
                                                positions[3 * v + 2]);
                                notFinite += !p.isFinite();
                                const float distance = (p - path[ringOf(smooth, m, v)]).length();
                                tooFar += !(distance >= nearest && distance <= reach);
                                farthest = std::max(farthest, distance);
                                const Vector3 normal(normals[3 * v], normals[3 * v + 1],
                                                     normals[3 * v + 2]);
                                notUnit += !(std::fabs(normal.length() - 1.0f) < 1e-5f);
                            }
                            if (notFinite + tooFar + notUnit == 0)
                                continue;
                            // One line for each failing mesh, and no more than a few.
                            if (++badMeshes <= 8)
                                ADD_FAILURE()
                                    << "radii " << r.major << " " << r.minor << " " << r.tube
                                    << ", leaves " << leaves << ", sectors " << n << ", sides " << m
                                    << ", smooth " << smooth << ", tube mode " << mode << ": "
                                    << notFinite << " not finite, " << tooFar << " further than "
                                    << reach << " (the farthest " << farthest << "), " << notUnit
                                    << " normals not of unit length";
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(badMeshes, 0u) << "of " << meshes << " meshes";
}

// The 64-bit FNV-1a hash of the positions, normals and interleaved records of a mesh; used only
// where the hashes below hold (glibc on x86-64), so the Windows build does not call it.
[[maybe_unused]] std::uint64_t hashOf(const TrefoilKnot& knot) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&](const float* floats, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            unsigned char bytes[4];
            std::memcpy(bytes, &floats[i], 4);
            for (const unsigned char byte : bytes)
                hash = (hash ^ byte) * 1099511628211ull;
        }
    };
    add(knot.getVertices(), 3 * (std::size_t)knot.getVertexCount());
    add(knot.getNormals(), 3 * (std::size_t)knot.getNormalCount());
    add(knot.getInterleavedVertices(), knot.getInterleavedVertexSize() / 4);
    return hash;
}

// Where sliding the rings is well-conditioned, and first for the application's two knots, the
// mesh is what the plain slide built, bit for bit: the hashes were taken from the builder
// before rings could be carried over rigidly. They hold for glibc's sine and cosine on x86-64;
// another maths library rounds the curve's samples its own way.
TEST(TrefoilKnotBuild, WellConditionedMeshesKeepTheirBits) {
#if defined(__GLIBC__) && defined(__x86_64__)
    const struct {
        int leaves, sectors, sides;
        bool smooth;
        int upAxis, tubeMode;
        std::uint64_t hash;
    } cases[] = {
        {3, 60, 6, false, 3, 0, 0x3e452ff17ad6d8c5ull},
        {3, 180, 18, true, 3, 0, 0x3fbb7ff23d225dbaull},
        {3, 60, 6, false, 3, 1, 0x41ecac98d47381d5ull},
        {3, 180, 18, true, 3, 1, 0x806326653029596eull},
        {3, 180, 18, true, 2, 0, 0xb021eaf5d554811aull},
        {5, 151, 18, false, 1, 0, 0x351cb5a8885eece5ull},
        {10, 333, 5, true, 3, 0, 0x977fe566580c6b89ull},
        {20, 720, 64, true, 3, 0, 0x282baea27aee7605ull},
        {2, 18, 2, false, 3, 0, 0xf10988efdee70465ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "leaves " << c.leaves << ", sectors " << c.sectors << ", sides " << c.sides
                     << ", smooth " << c.smooth << ", up axis " << c.upAxis << ", tube mode "
                     << c.tubeMode);
        const TrefoilKnot knot(1, 0.5f, 0.2f, c.leaves, c.sectors, c.sides, c.smooth, c.upAxis,
                               c.tubeMode);
        EXPECT_EQ(hashOf(knot), c.hash);
    }
#else
    GTEST_SKIP() << "the hashes are glibc's on x86-64";
#endif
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
