#include <trefoilknots/math/Matrix4.h>

#include "MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace trefoil;

using mathtest::expectSameBits;
using mathtest::maxDifference;
using mathtest::maxDistanceFromIdentity;
using mathtest::multiply;

namespace {

struct Method {
    const char* name;
    Matrix4& (Matrix4::*invert)();
};

const Method EUCLIDEAN{"invertEuclidean", &Matrix4::invertEuclidean};
const Method AFFINE{"invertAffine", &Matrix4::invertAffine};
const Method PROJECTIVE{"invertProjective", &Matrix4::invertProjective};
const Method GENERAL{"invertGeneral", &Matrix4::invertGeneral};
const Method DISPATCH{"invert", &Matrix4::invert};

Matrix4 inverted(Matrix4 m, const Method& method) {
    Matrix4& result = (m.*method.invert)();
    EXPECT_EQ(&result, &m) << method.name << " must return the matrix itself";
    return m;
}

Matrix4 randomEuclidean(mathtest::Random& random) {
    Matrix4 m;
    m.rotate(random.uniform(-180, 180), random.unitVector())
        .translate(random.uniform(-10, 10), random.uniform(-10, 10), random.uniform(-10, 10));
    return m;
}

Matrix4 randomAffine(mathtest::Random& random) {
    for (;;) {
        Matrix4 m = random.matrix4();
        m[3] = m[7] = m[11] = 0;
        m[15] = 1;
        if (std::fabs(m.determinant()) > 0.5f) {
            return m;
        }
    }
}

Matrix4 randomGeneral(mathtest::Random& random) {
    for (;;) {
        const Matrix4 m = random.matrix4();
        if (std::fabs(m.determinant()) > 0.5f) {
            return m;
        }
    }
}

float rowSumNorm(const Matrix4& m) {
    float worst = 0;
    for (int r = 0; r < 4; ++r) {
        const float sum =
            std::fabs(m[r]) + std::fabs(m[4 + r]) + std::fabs(m[8 + r]) + std::fabs(m[12 + r]);
        worst = std::max(worst, sum);
    }
    return worst;
}

float upperLeftBlockCondition(const Matrix4& m) {
    const Matrix2 a(m[0], m[1], m[4], m[5]);
    Matrix2 inv = a;
    inv.invert();
    const auto norm = [](const Matrix2& b) {
        return std::max(std::fabs(b[0]) + std::fabs(b[2]), std::fabs(b[1]) + std::fabs(b[3]));
    };
    return norm(a) * norm(inv);
}

const Matrix4 SWAP_YZ(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1);

} // namespace

TEST(Matrix4Inverse, EveryApplicableMethodInvertsRandomMatrices) {
    struct Family {
        const char* name;
        std::function<Matrix4(mathtest::Random&)> make;
        std::vector<Method> methods;
        float tolerance;
    };
    const Family families[] = {
        {"rotation + translation",
         randomEuclidean,
         {EUCLIDEAN, AFFINE, PROJECTIVE, GENERAL, DISPATCH},
         1e-6f},
        {"affine", randomAffine, {AFFINE, PROJECTIVE, GENERAL, DISPATCH}, 1e-6f},
        {"general", randomGeneral, {PROJECTIVE, GENERAL, DISPATCH}, 1e-6f},
    };
    mathtest::Random random(5);
    for (const Family& family : families) {
        for (int i = 0; i < 100; ++i) {
            const Matrix4 m = family.make(random);
            for (const Method& method : family.methods) {
                SCOPED_TRACE(testing::Message()
                             << family.name << " sample " << i << ", " << method.name);
                const Matrix4 inv = inverted(m, method);
                // Rounding errors grow with the condition number of the matrix; the block
                // method, which does not pivot, also with that of its upper-left block.
                float tolerance = family.tolerance * rowSumNorm(m) * rowSumNorm(inv);
                if (method.invert == PROJECTIVE.invert) {
                    tolerance *= upperLeftBlockCondition(m);
                }
                EXPECT_LT(maxDistanceFromIdentity<4>(multiply<4>(m, inv)), tolerance);
                EXPECT_LT(maxDistanceFromIdentity<4>(multiply<4>(inv, m)), tolerance);
            }
        }
    }
}

TEST(Matrix4Inverse, SingularMatricesBecomeTheIdentity) {
    struct Case {
        const char* name;
        Matrix4 m;
        Method method;
    };
    const Case cases[] = {
        {"rank three", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 4, 6, 8}, GENERAL},
        {"rank three, through invert",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 4, 6, 8},
         DISPATCH},
        {"zero", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, GENERAL},
        {"rank three, blocks", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 4, 6, 8}, PROJECTIVE},
        // Upper-left block invertible, the rest a copy of the top rows: S is zero.
        {"singular complement", {1, 0, 1, 0, 0, 1, 0, 1, 2, 3, 2, 3, 4, 5, 4, 5}, PROJECTIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << c.method.name);
        EXPECT_EQ(maxDistanceFromIdentity<4>(inverted(c.m, c.method)), 0.0f);
    }
}

TEST(Matrix4Inverse, SingularAffinePartKeepsANegatedTranslation) {
    // Rows of the 3x3 part are linearly dependent; bottom row (0, 0, 0, 1).
    const Matrix4 m(1, 2, 3, 0, 2, 4, 6, 0, 0, 1, 1, 0, 5, 6, 7, 1);
    ASSERT_EQ(m.determinant(), 0.0f);
    for (const Method& method : {DISPATCH, AFFINE}) {
        SCOPED_TRACE(method.name);
        Matrix4 expected;
        expected.translate(-5, -6, -7);
        expectSameBits<4>(inverted(m, method), expected);
    }
}

TEST(Matrix4Inverse, AffineAndEuclideanLeaveTheBottomRowAlone) {
    mathtest::Random random(55);
    Matrix4 m = randomEuclidean(random);
    m[3] = 0.25f;
    m[7] = -3;
    m[11] = std::numeric_limits<float>::quiet_NaN();
    m[15] = 7;
    for (const Method& method : {EUCLIDEAN, AFFINE}) {
        SCOPED_TRACE(method.name);
        const Matrix4 inv = inverted(m, method);
        EXPECT_EQ(inv[3], 0.25f);
        EXPECT_EQ(inv[7], -3.0f);
        EXPECT_TRUE(std::isnan(inv[11]));
        EXPECT_EQ(inv[15], 7.0f);
    }
}

TEST(Matrix4Inverse, InvertChoosesTheMethodByTheBottomRow) {
    mathtest::Random random(555);
    const Matrix4 affine = randomAffine(random);
    expectSameBits<4>(inverted(affine, DISPATCH), inverted(affine, AFFINE));

    // Nearly affine: the affine method ignores m[15] and gets the inverse wrong.
    Matrix4 almost = affine;
    almost[15] = 0.9999f;
    const Matrix4 general = inverted(almost, GENERAL);
    expectSameBits<4>(inverted(almost, DISPATCH), general);
    EXPECT_LT(maxDistanceFromIdentity<4>(multiply<4>(almost, general)), 1e-4f);
    EXPECT_GT(maxDistanceFromIdentity<4>(multiply<4>(almost, inverted(almost, AFFINE))), 1e-5f);

    // A NaN fails the exact comparisons too; the general method spreads it, the affine one
    // never reads it.
    Matrix4 poisoned = affine;
    poisoned[3] = std::numeric_limits<float>::quiet_NaN();
    const Matrix4 poisonedGeneral = inverted(poisoned, GENERAL);
    expectSameBits<4>(inverted(poisoned, DISPATCH), poisonedGeneral);
    EXPECT_TRUE(std::isnan(poisonedGeneral[0]));
    EXPECT_FALSE(std::isnan(inverted(poisoned, AFFINE)[0]));
}

TEST(Matrix4Inverse, SwappingYAndZIsItsOwnInverse) {
    // Its upper-left 2x2 block is singular, so the block method hands over to the general one.
    for (const Method& method : {GENERAL, PROJECTIVE, DISPATCH, AFFINE, EUCLIDEAN}) {
        SCOPED_TRACE(method.name);
        EXPECT_EQ(maxDifference<4>(inverted(SWAP_YZ, method), SWAP_YZ), 0.0f);
    }
    // The same with a projective bottom row and a translation, where only the general method
    // applies.
    Matrix4 projective = SWAP_YZ;
    projective[7] = 0.5f;
    projective[12] = 2;
    projective[13] = -1;
    const Matrix4 blocks = inverted(projective, PROJECTIVE);
    expectSameBits<4>(blocks, inverted(projective, GENERAL));
    EXPECT_LT(maxDistanceFromIdentity<4>(multiply<4>(projective, blocks)), 1e-6f);
}

TEST(Matrix4Inverse, BlockMethodRunsWhenTheUpperLeftBlockIsInvertible) {
    // A perspective projection: block A is invertible, so the 2x2 block formulas produce the
    // result, which matches the general method within rounding.
    const float n = 0.1f;
    const float f = 100.0f;
    const Matrix4 perspective(1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0,
                              -2 * f * n / (f - n), 0);
    const Matrix4 blocks = inverted(perspective, PROJECTIVE);
    EXPECT_LT(maxDistanceFromIdentity<4>(multiply<4>(perspective, blocks)), 1e-5f);
    EXPECT_LT(maxDifference<4>(blocks, inverted(perspective, GENERAL)), 1e-4f);

    // Invertible overall (det 1) but its complement S has det 1e-6, under the singular bound:
    // the block method gives the identity where the general one finds the inverse.
    const Matrix4 lopsided(1000, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 0.001f);
    EXPECT_EQ(maxDistanceFromIdentity<4>(inverted(lopsided, PROJECTIVE)), 0.0f);
    EXPECT_LT(maxDistanceFromIdentity<4>(multiply<4>(lopsided, inverted(lopsided, GENERAL))),
              1e-5f);
}
