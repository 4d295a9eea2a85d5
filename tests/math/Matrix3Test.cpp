/*
 * Checks 3x3 matrices for storage order, inversion, transposition and determinants, then holds
 * their Euler angles against those of the 4x4 class. For the angles, a 4x4 rotation is built from
 * known degrees, its upper left part is copied into a 3x3 matrix, and both are asked for their
 * angles. These are then turned into a rotation again and compared with the first.
 */
#include <trefoilknots/math/Matrix3.h>

#include "MatrixTestSupport.h"
#include <trefoilknots/math/Matrix4.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace trefoil;

using mathtest::maxDifference;
using mathtest::maxDistanceFromIdentity;
using mathtest::multiply;

namespace {

// Takes the first three elements of each of the first three columns; indices 3, 7 and 11 end those
// columns and are skipped, as is the whole last column.
Matrix3 upperLeft(const Matrix4& m) {
    return {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
}

// Serves both to make a sample and to rebuild it from the angles read back, so its order has to be
// the one eulerAngles() assumes.
Matrix4 eulerRotation(const Vector3& angles) {
    // Rx * Ry * Rz: each rotation goes on the left, so the last one applied is Rx.
    Matrix4 r;
    r.rotateZ(angles.z).rotateY(angles.y).rotateX(angles.x);
    return r;
}

} // namespace

TEST(Matrix3, DefaultIsIdentityAndElementsAreInStorageOrder) {
    EXPECT_EQ(maxDistanceFromIdentity<3>(Matrix3()), 0.0f);
    // The last element is 10 because 1 to 9 would be singular. Here the determinant is 1*(50 - 48)
    // - 2*(40 - 42) + 3*(32 - 35) = -3, and the loop below stops before that element.
    const Matrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 10);
    EXPECT_EQ(m.get(), &m[0]);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m.get()[i], float(i + 1));
    }
    EXPECT_EQ(m.determinant(), -3.0f);
}

TEST(Matrix3, InverseTimesMatrixIsIdentity) {
    mathtest::Random random(3);
    int tested = 0;
    while (tested < 200) {
        const Matrix3 m = random.matrix3();
        if (std::fabs(m.determinant()) < 0.5f) {
            continue;
        }
        ++tested;
        SCOPED_TRACE(testing::Message() << "sample " << tested);
        Matrix3 inv = m;
        EXPECT_EQ(&inv.invert(), &inv);
        EXPECT_LT(maxDistanceFromIdentity<3>(multiply<3>(m, inv)), 1e-4f);
        EXPECT_LT(maxDistanceFromIdentity<3>(multiply<3>(inv, m)), 1e-4f);
    }
}

TEST(Matrix3, SingularBecomesIdentity) {
    const float above = std::nextafter(MATRIX_EPSILON, 1.0f);
    struct Case {
        const char* name;
        Matrix3 m;
        Matrix3 expected;
    };
    // The rank two row has determinant -3 + 12 - 9 = 0, exact in floats as all terms are small
    // integers. An expected {} is the identity.
    const Case cases[] = {
        {"rank two", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"zero", {0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
        {"det at epsilon", {MATRIX_EPSILON, 0, 0, 0, 1, 0, 0, 0, 1}, {}},
        {"det one ulp above",
         {above, 0, 0, 0, 1, 0, 0, 0, 1},
         {1.0f / above, 0, 0, 0, 1, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix3 m = c.m;
        m.invert();
        EXPECT_EQ(maxDifference<3>(m, c.expected), 0.0f);
    }
}

TEST(Matrix3, TransposeAndDeterminantProperties) {
    mathtest::Random random(33);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(testing::Message() << "sample " << i);
        const Matrix3 a = random.matrix3();
        const Matrix3 b = random.matrix3();
        Matrix3 t = a;
        t.transpose();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(t[c * 3 + r], a[r * 3 + c]);
            }
        }
        // Unlike the 2x2 case this allows rounding, since transposing can change the order in
        // which the products are summed.
        EXPECT_NEAR(t.determinant(), a.determinant(), 1e-5f);
        EXPECT_EQ(maxDifference<3>(t.transpose(), a), 0.0f);
        EXPECT_NEAR(multiply<3>(a, b).determinant(), a.determinant() * b.determinant(), 1e-3f);
    }
}

TEST(Matrix3, EulerAnglesAgreeWithMatrix4AndRebuildTheRotation) {
    // (10, 100, 20) is the same rotation as (-170, 80, -160), and with yaw at 90 only pitch + roll
    // counts, so (25, 90, 0) equals (0, 90, 25).
    const Vector3 listed[] = {{20, 30, 40}, {10, 100, 20}, {25, 90, 0}};
    mathtest::Random random(333);
    std::vector<Vector3> angles(std::begin(listed), std::end(listed));
    for (int i = 0; i < 50; ++i) {
        angles.emplace_back(random.uniform(-180, 180), random.uniform(-180, 180),
                            random.uniform(-180, 180));
    }
    // Uniform angles never land on the quarter turns where elements vanish (roll or yaw +-90,
    // pitch +-90): each angle is such a turn, or a hair off one, half of the time.
    const auto angle = [&random] {
        const float pick = random.uniform(0, 1);
        if (pick < 0.5f) {
            return random.uniform(-180, 180);
        }
        // The floor gives whole quarter turns: -1.3 becomes -2, thus -180 degrees, and 2.7 becomes
        // 2, thus 180.
        const float quarterTurn = 90.0f * std::floor(random.uniform(-2, 3));
        // Reuses pick, already at least 0.5 here, to split the remaining half evenly between exact
        // quarter turns and ones up to 0.01 degrees off.
        return pick < 0.75f ? quarterTurn : quarterTurn + random.uniform(-0.01f, 0.01f);
    };
    for (int i = 0; i < 5000; ++i) {
        // Drawn in separate statements to fix their order; as arguments of one call they could be
        // evaluated in any order and give other triples elsewhere.
        const float pitch = angle();
        const float yaw = angle();
        const float roll = angle();
        angles.emplace_back(pitch, yaw, roll);
    }
    for (const Vector3& a : angles) {
        SCOPED_TRACE(testing::Message() << "(" << a.x << ", " << a.y << ", " << a.z << ")");
        const Matrix4 r4 = eulerRotation(a);
        const Vector3 e3 = upperLeft(r4).eulerAngles();
        const Vector3 e4 = r4.eulerAngles();
        // Equal to the last bit, so a change to the angle formula of one class has to be made in
        // the other too.
        EXPECT_EQ(e3.x, e4.x);
        EXPECT_EQ(e3.y, e4.y);
        EXPECT_EQ(e3.z, e4.z);
        // The angles may be another branch than the ones put in but rebuild the same rotation:
        // up to rounding, or, near yaw +-90, up to the 2 * MATRIX_EPSILON that the lock drops.
        EXPECT_LT(maxDifference<4>(eulerRotation(e3), r4), 3e-5f);
    }
}
