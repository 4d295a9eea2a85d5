#include <trefoilknots/math/Vector3.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace trefoil;

TEST(Vector3, NormalizeScalesToUnitLength) {
    Vector3 v(3, 4, 0);
    EXPECT_FLOAT_EQ(v.length(), 5.0f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_NEAR(v.length(), 1.0f, 1e-6f);
}

// Unit length at every scale a float can hold: no cut-off for short vectors, no overflow of
// the squares of long ones, and the same rounding as before within the ordinary range.
TEST(Vector3, NormalizeGivesUnitLengthAtEveryScale) {
    for (const float scale : {1e-38f, 1e-30f, 3e-7f, 1e-6f, 1.0f, 3e10f, 1e20f, 1e30f, 3e38f}) {
        SCOPED_TRACE(scale);
        Vector3 v(0.6f * scale, 0.8f * scale, 0);
        v.normalize();
        EXPECT_NEAR(v.length(), 1.0f, 1e-6f);
        EXPECT_NEAR(v.x, 0.6f, 1e-6f);
        EXPECT_NEAR(v.y, 0.8f, 1e-6f);
    }
    Vector3 denormal(1e-44f, 0, -1e-44f);
    denormal.normalize();
    EXPECT_NEAR(denormal.x, 0.7071068f, 1e-6f);
    EXPECT_NEAR(denormal.z, -0.7071068f, 1e-6f);

    const Vector3 ordinary(0.3f, -1.7f, 2.9f);
    const float inv = 1.0f / ordinary.length();
    Vector3 v = ordinary;
    v.normalize();
    EXPECT_EQ(v.x, ordinary.x * inv);
    EXPECT_EQ(v.y, ordinary.y * inv);
    EXPECT_EQ(v.z, ordinary.z * inv);
}

TEST(Vector3, NormalizeLeavesZeroAndNonFiniteAlone) {
    Vector3 zero;
    zero.normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    Vector3 infinite(INFINITY, 1, 0);
    infinite.normalize();
    EXPECT_EQ(infinite.x, INFINITY);
    EXPECT_EQ(infinite.y, 1.0f);
    Vector3 notANumber(NAN, 1, 0);
    notANumber.normalize();
    EXPECT_TRUE(std::isnan(notANumber.x));
    EXPECT_EQ(notANumber.y, 1.0f);
}

// Face normals of triangles at any size, the squared lengths of whose cross products would
// overflow (or vanish) in single precision.
TEST(Vector3, FaceNormalIsUnitAtEveryScale) {
    for (const float scale : {1e-35f, 1e-6f, 1e-3f, 1.0f, 3e10f, 1e19f, 1e30f}) {
        SCOPED_TRACE(scale);
        const Vector3 a(scale, scale, 0), b(2 * scale, scale, 0), c(scale, 3 * scale, 0);
        const Vector3 n = Vector3::faceNormal(a, b, c);
        EXPECT_EQ(n.x, 0.0f);
        EXPECT_EQ(n.y, 0.0f);
        EXPECT_FLOAT_EQ(n.z, 1.0f);
        // Clockwise: the other side.
        EXPECT_FLOAT_EQ(Vector3::faceNormal(a, c, b).z, -1.0f);
    }
    const Vector3 onALine = Vector3::faceNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_EQ(onALine.length(), 0.0f);
}

TEST(Vector3, CrossIsRightHanded) {
    struct Case {
        Vector3 a, b, expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{2, -3, 5}, {2, -3, 5}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.x << "," << c.a.y << "," << c.a.z << ")");
        const Vector3 r = c.a.cross(c.b);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.z, c.expected.z);
        // The cross product is perpendicular to both operands.
        EXPECT_EQ(r.dot(c.a), 0.0f);
        EXPECT_EQ(r.dot(c.b), 0.0f);
    }
}
