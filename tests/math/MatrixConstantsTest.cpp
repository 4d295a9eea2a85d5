/*
 * Pins the matrix constants to exact single-precision values and shows how the two angle factors
 * are derived, so that even a change in the last bit is noticed.
 */
#include <trefoilknots/math/FloatBits.h>
#include <trefoilknots/math/MatrixConstants.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

using namespace trefoil;

TEST(MatrixConstants, ExactSinglePrecisionValues) {
    EXPECT_EQ(floatBits(MATRIX_EPSILON), 0x3727C5ACu);
    EXPECT_EQ(floatBits(DEG2RAD), 0x3C8EFA36u);
    EXPECT_EQ(floatBits(RAD2DEG), 0x42652EDFu);
}

TEST(MatrixConstants, AngleFactorsComeFromPiAsSixDecimals) {
    const float pi6 = 3.141593f;
    EXPECT_EQ(DEG2RAD, pi6 / 180.0f);
    EXPECT_EQ(RAD2DEG, 180.0f / pi6);
    // Not the factors of the true pi: DEG2RAD is one step above, RAD2DEG below.
    const float trueDeg2Rad = float(std::numbers::pi / 180.0);
    // Divided in double before rounding to float, to keep the float division's error out.
    const float trueRad2Deg = float(180.0 / std::numbers::pi);
    EXPECT_EQ(DEG2RAD, std::nextafter(trueDeg2Rad, 1.0f));
    EXPECT_LT(RAD2DEG, trueRad2Deg);
}
