/*
 * Checks 2x2 matrices: element order, in-place inversion with its singular cutoff, the angle read
 * from a rotation, and transposition. Samples come from a generator that each randomized test
 * builds from its own number, so the tests share no state and can run in any order. Results are
 * compared through the mathtest helpers, with a tolerance of zero where no rounding is accepted.
 */
#include <trefoilknots/math/Matrix2.h>

#include "MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace trefoil;

using mathtest::maxDifference;
using mathtest::maxDistanceFromIdentity;
using mathtest::multiply;

TEST(Matrix2, DefaultIsIdentityAndElementsAreInStorageOrder) {
    const Matrix2 id;
    EXPECT_EQ(maxDistanceFromIdentity<2>(id), 0.0f);
    const Matrix2 m(1, 2, 3, 4);
    EXPECT_EQ(m.get(), &m[0]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.get()[i], float(i + 1));
    }
    // Column 0 is (1, 2): the determinant is 1*4 - 2*3.
    EXPECT_EQ(m.determinant(), -2.0f);
}

TEST(Matrix2, InverseTimesMatrixIsIdentity) {
    mathtest::Random random(2);
    int tested = 0;
    // Counts accepted samples only: a matrix with a determinant close to zero is drawn again,
    // because its inverse has large elements whose rounding would exceed the 1e-4 tolerance.
    while (tested < 200) {
        const Matrix2 m = random.matrix2();
        if (std::fabs(m.determinant()) < 0.1f) {
            continue;
        }
        ++tested;
        SCOPED_TRACE(testing::Message() << "sample " << tested);
        Matrix2 inv = m;
        // invert() works in place and returns the object itself, which lets calls be chained.
        EXPECT_EQ(&inv.invert(), &inv);
        EXPECT_LT(maxDistanceFromIdentity<2>(multiply<2>(m, inv)), 1e-4f);
        EXPECT_LT(maxDistanceFromIdentity<2>(multiply<2>(inv, m)), 1e-4f);
    }
}

// A determinant whose magnitude equals MATRIX_EPSILON still counts as singular, and inverting then
// leaves the identity, written {} in the table. The next float above it must already give a true
// inverse.
TEST(Matrix2, SingularThresholdIsInclusive) {
    const float atEpsilon = MATRIX_EPSILON;
    const float above = std::nextafter(MATRIX_EPSILON, 1.0f);
    struct Case {
        const char* name;
        Matrix2 m;
        Matrix2 expected;
    };
    const Case cases[] = {
        {"d at epsilon", {atEpsilon, 0, 0, 1}, {}},
        {"-d at epsilon", {-atEpsilon, 0, 0, 1}, {}},
        {"rank one", {1, 2, 2, 4}, {}},
        {"d one ulp above", {above, 0, 0, 1}, {1.0f / above, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix2 m = c.m;
        m.invert();
        EXPECT_EQ(maxDifference<2>(m, c.expected), 0.0f);
    }
}

TEST(Matrix2, AngleOfRotationIsItsAngle) {
    const float angles[] = {0.0f, 30.0f, 90.0f, 135.0f, 179.0f, -60.0f, -170.0f};
    for (float degrees : angles) {
        SCOPED_TRACE(testing::Message() << degrees << " degrees");
        const float c = std::cos(degrees * DEG2RAD);
        const float s = std::sin(degrees * DEG2RAD);
        // Column 0 is (c, s), and both signs matter: at 135 degrees it is about (-0.707, 0.707),
        // where an arctangent of s / c alone would give -45.
        EXPECT_NEAR(Matrix2(c, s, -s, c).angle(), degrees, 1e-4f);
        // Only the direction of column 0 counts, not its length.
        EXPECT_NEAR(Matrix2(3 * c, 3 * s, -s, c).angle(), degrees, 1e-4f);
    }
}

TEST(Matrix2, TransposeAndDeterminantProperties) {
    mathtest::Random random(22);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(testing::Message() << "sample " << i);
        const Matrix2 a = random.matrix2();
        const Matrix2 b = random.matrix2();
        Matrix2 t = a;
        t.transpose();
        EXPECT_EQ(t[1], a[2]);
        // Exact, since transposing only swaps the two factors of one product: 1*4 - 2*3 becomes
        // 1*4 - 3*2.
        EXPECT_EQ(t.determinant(), a.determinant());
        // Transposes t a second time in place, so the checks that need the transposed elements
        // must come before it.
        EXPECT_EQ(maxDifference<2>(t.transpose(), a), 0.0f);
        EXPECT_NEAR(multiply<2>(a, b).determinant(), a.determinant() * b.determinant(), 1e-4f);
    }
}
