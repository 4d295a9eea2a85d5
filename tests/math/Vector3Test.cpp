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

TEST(Vector3, NormalizeLeavesShortVectorsAlone) {
    Vector3 zero;
    zero.normalize();
    EXPECT_EQ(zero.length(), 0.0f);

    // Exactly VECTOR_EPSILON long: unchanged. One ulp longer: scaled to unit length.
    Vector3 atEpsilon(VECTOR_EPSILON, 0, 0);
    atEpsilon.normalize();
    EXPECT_EQ(atEpsilon.x, VECTOR_EPSILON);
    const float above = std::nextafter(VECTOR_EPSILON, 1.0f);
    Vector3 justAbove(above, 0, 0);
    justAbove.normalize();
    EXPECT_FLOAT_EQ(justAbove.x, 1.0f);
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
