#include <trefoilknots/app/TubeFrames.h>

#include <trefoilknots/geometry/TrefoilKnot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace trefoil;

namespace {

constexpr float PI_F = 3.14159265f;

// A closed path: n + 1 points, the last the first again.
std::vector<Vector3> closed(int n, Vector3 (*at)(float)) {
    std::vector<Vector3> path;
    for (int k = 0; k <= n; ++k) {
        path.push_back(at(2 * PI_F * static_cast<float>(k % n) / static_cast<float>(n)));
    }
    return path;
}

void expectOrthonormal(const std::vector<RingFrame>& frames) {
    for (size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(k);
        const RingFrame& f = frames[k];
        EXPECT_NEAR(f.tangent.dot(f.tangent), 1, 1e-4);
        EXPECT_NEAR(f.first.dot(f.first), 1, 1e-4);
        EXPECT_NEAR(f.second.dot(f.second), 1, 1e-4);
        EXPECT_NEAR(f.tangent.dot(f.first), 0, 1e-4);
        EXPECT_NEAR(f.tangent.dot(f.second), 0, 1e-4);
        EXPECT_NEAR(f.first.dot(f.second), 0, 1e-4);
        const Vector3 c = f.first.cross(f.second);
        EXPECT_NEAR(c.dot(f.tangent), 1, 1e-4) << "first x second is the tangent";
    }
}

// A plane curve has no torsion: the rotation-minimising frame comes back as it started, however
// it starts; a helix-like closed curve with torsion does not.
TEST(TubeFramesTest, PlaneCurvesCloseWithoutTwist) {
    const auto circle = closed(90, [](float a) { return Vector3(std::cos(a), std::sin(a), 0); });
    const auto ellipse =
        closed(120, [](float a) { return Vector3(2 * std::cos(a), std::sin(a), 0); });
    for (const auto* path : {&circle, &ellipse}) {
        for (const Vector3 start : {Vector3(0, 0, 1), Vector3(1, 0, 0.3f)}) {
            std::vector<RingFrame> frames;
            const float twist = TubeFrames::rotationMinimisingFrames(*path, start, frames);
            EXPECT_TRUE(twist < 0.5f || twist > 359.5f) << twist;
            ASSERT_EQ(frames.size(), path->size());
            expectOrthonormal(frames);
        }
    }
    // A (3, 2) torus knot twists: its frame comes back turned.
    const auto knot = closed(360, [](float a) {
        const float r = 2 + std::cos(3 * a);
        return Vector3(r * std::cos(2 * a), r * std::sin(2 * a), std::sin(3 * a));
    });
    std::vector<RingFrame> frames;
    const float twist = TubeFrames::rotationMinimisingFrames(knot, Vector3(0, 0, 1), frames);
    EXPECT_TRUE(twist > 5 && twist < 355) << twist;
    expectOrthonormal(frames);
}

// The builder's Project mode slides each ring onto the next plane, which is the rotation-
// minimising frame; so the twist it spreads to close the tube is the one the frame comes back
// with, and the builder's frames, once the spread twist is taken out, follow it.
TEST(TubeFramesTest, ProjectModesClosingTwistIsTheMinimisingFramesTwist) {
    for (const int sectors : {60, 180, 720}) {
        SCOPED_TRACE(sectors);
        const TrefoilKnot knot(1, 0.5f, 0.2f, 3, sectors, 18, true, 3, 0);
        const auto& path = knot.getPathPoints();
        const float* v = knot.getVertices();
        std::vector<Vector3> firstPoints;
        for (int ring = 0; ring <= sectors; ++ring) {
            const float* p = v + 3 * ring * 19;
            firstPoints.push_back({p[0], p[1], p[2]});
        }
        std::vector<RingFrame> builder;
        TubeFrames::builderFrames(path, firstPoints, builder);
        expectOrthonormal(builder);
        std::vector<RingFrame> minimising;
        const float twist =
            TubeFrames::rotationMinimisingFrames(path, builder.front().first, minimising);
        const float closing = knot.getClosingAngle() * 180 / PI_F;
        EXPECT_NEAR(twist, closing, 1.0f);
        // Halfway round, the builder's frame is turned by half its correction against the
        // minimising one.
        const size_t half = static_cast<size_t>(sectors / 2);
        const RingFrame& b = builder[half];
        const RingFrame& m = minimising[half];
        const float turned =
            std::atan2(m.tangent.dot(m.first.cross(b.first)), m.first.dot(b.first)) * 180 / PI_F;
        const float expected = knot.getTwistStep() * static_cast<float>(half) * 180 / PI_F;
        EXPECT_NEAR(turned, expected, 2.0f);
    }
}

TEST(TubeFramesTest, TangentsWrapAroundTheClosedPath) {
    const auto square = std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    const Vector3 t0 = TubeFrames::tangent(square, 0);
    EXPECT_NEAR(t0.x, std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(t0.y, -std::sqrt(0.5f), 1e-6);
    const Vector3 last = TubeFrames::tangent(square, 4);
    EXPECT_EQ(last.x, t0.x);
    EXPECT_EQ(last.y, t0.y);
    const Vector3 none = TubeFrames::tangent({{1, 2, 3}, {1, 2, 3}}, 0);
    EXPECT_EQ(none.dot(none), 0);
}

} // namespace
