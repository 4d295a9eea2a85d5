/*
 * Checks construction, transforms, product, determinant, Euler angles and lookAt against
 * hand-worked values and against multiply<4>, a reference product summed in double. Storage is
 * column-major: element 4 * c + r is row r of column c, and column 3 holds the translation. Tests
 * either walk a table of named cases or loop over samples from a generator seeded inside the test,
 * so they share no state and a failing sample comes back on the next run. Bitwise comparison is
 * kept for routes that must agree exactly; elsewhere a tolerance absorbs rounding.
 */
#include <trefoilknots/math/Matrix4.h>

#include "MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace trefoil;

using mathtest::expectSameBits;
using mathtest::maxDifference;
using mathtest::maxDistanceFromIdentity;
using mathtest::multiply;

namespace {

// The top three elements of column c; the bottom-row element is dropped. Columns 0 to 2 are the
// images of the x, y and z axes, column 3 the translation.
Vector3 column(const Matrix4& m, int c) {
    return {m[4 * c], m[4 * c + 1], m[4 * c + 2]};
}

// A tolerance of 0 demands equal values, though -0 still equals +0. A NaN element fails at any
// tolerance.
void expectColumn(const Matrix4& m, int c, const Vector3& expected, float tolerance) {
    SCOPED_TRACE(testing::Message() << "column " << c);
    const Vector3 v = column(m, c);
    EXPECT_NEAR(v.x, expected.x, tolerance);
    EXPECT_NEAR(v.y, expected.y, tolerance);
    EXPECT_NEAR(v.z, expected.z, tolerance);
}

// Each call multiplies on the left, so the roll, called first, ends up rightmost: the result is
// Rx(pitch) * Ry(yaw) * Rz(roll). Reordering the calls would build a different rotation from the
// one eulerAngles() is tested on.
Matrix4 eulerRotation(float pitch, float yaw, float roll) {
    Matrix4 r;
    r.rotateZ(roll).rotateY(yaw).rotateX(pitch);
    return r;
}

// A transform with its arguments bound, so that one loop can run them all. apply hands back the
// reference the transform returned, which lets the caller check that it is the matrix itself.
struct Operation {
    std::string name;
    std::function<Matrix4&(Matrix4&)> apply;
};

// The lambdas spell out Matrix4& as return type, since a deduced one would return a copy and the
// address check would be meaningless. The axes given to rotate are of unit length, as it expects:
// 0.48^2 + 0.6^2 + 0.64^2 = 1.
std::vector<Operation> transformOperations() {
    return {
        {"translate(x, y, z)", [](Matrix4& m) -> Matrix4& { return m.translate(1.5f, -2, 0.25f); }},
        {"translate(Vector3)",
         [](Matrix4& m) -> Matrix4& {
             return m.translate({-3, 0.5f, 7});
         }},
        {"scale(s)", [](Matrix4& m) -> Matrix4& { return m.scale(2.5f); }},
        {"scale(x, y, z)", [](Matrix4& m) -> Matrix4& { return m.scale(2, -0.5f, 3); }},
        {"rotate(angle, x, y, z)",
         [](Matrix4& m) -> Matrix4& { return m.rotate(33, 0.48f, 0.6f, 0.64f); }},
        {"rotate(angle, axis)",
         [](Matrix4& m) -> Matrix4& { return m.rotate(-71, Vector3(0, 0.6f, -0.8f)); }},
        {"rotateX", [](Matrix4& m) -> Matrix4& { return m.rotateX(27); }},
        {"rotateY", [](Matrix4& m) -> Matrix4& { return m.rotateY(-123); }},
        {"rotateZ", [](Matrix4& m) -> Matrix4& { return m.rotateZ(200); }},
    };
}

} // namespace

TEST(Matrix4, DefaultIsIdentityAndElementsAreInStorageOrder) {
    EXPECT_EQ(maxDistanceFromIdentity<4>(Matrix4()), 0.0f);
    // Each element equals its own index, so a wrong storage order shows up as a wrong number.
    const Matrix4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    EXPECT_EQ(m.get(), &m[0]);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m.get()[i], float(i));
    }
    // A copy owns its elements: writing to copy[5] must leave m[5] at 5.
    Matrix4 copy = m;
    copy[5] = 100;
    EXPECT_EQ(m[5], 5.0f);
    EXPECT_EQ(&copy.identity(), &copy);
    EXPECT_EQ(maxDistanceFromIdentity<4>(copy), 0.0f);
}

// Every transform multiplies on the left: M.op() is op(identity) * M, whatever M's bottom row.
TEST(Matrix4, TransformsMultiplyOnTheLeftAndChain) {
    mathtest::Random random(4);
    for (const Operation& op : transformOperations()) {
        SCOPED_TRACE(op.name);
        for (int i = 0; i < 10; ++i) {
            // All 16 elements are random, so the bottom row is not (0, 0, 0, 1) and a transform
            // that assumed it was would fail here.
            const Matrix4 base = random.matrix4();
            // Applied to the identity, the operation yields its own matrix, the left factor of the
            // expected product.
            Matrix4 alone;
            op.apply(alone);
            Matrix4 m = base;
            // This check also performs the operation on m; the comparisons below need it to have
            // run.
            EXPECT_EQ(&op.apply(m), &m);
            EXPECT_LT(maxDifference<4>(m, multiply<4>(alone, base)), 1e-5f);
            // Row 3 is never touched by a transform.
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(m[4 * k + 3], base[4 * k + 3]);
            }
        }
    }
}

// A translation on the left adds x, y and z times the bottom row to rows 0 to 2. With m[15] = 2,
// an offset of 1.5 therefore arrives in m[12] as 1.5 * 2 = 3.
TEST(Matrix4, TranslateIsScaledByTheBottomRow) {
    Matrix4 m;
    m.translate(1.5f, -2, 0.25f);
    EXPECT_EQ(m[12], 1.5f);
    EXPECT_EQ(m[13], -2.0f);
    EXPECT_EQ(m[14], 0.25f);

    Matrix4 w;
    w[15] = 2;
    w.translate(Vector3(1.5f, -2, 0.25f));
    EXPECT_EQ(w[12], 3.0f);
    EXPECT_EQ(w[13], -4.0f);
    EXPECT_EQ(w[14], 0.5f);
    EXPECT_EQ(w[15], 2.0f);
}

TEST(Matrix4, CoordinateRotationsTurnCounterClockwise) {
    struct Case {
        const char* name;
        std::function<void(Matrix4&)> rotate;
        int from;     // column that is turned...
        Vector3 onto; // ...onto this axis
    };
    // Starting from the identity, column c of the result is where axis c lands. The last three
    // rows repeat the first three through the general rotate, so both routes must agree on the
    // direction of turning.
    const Case cases[] = {
        {"rotateX(90): y to z", [](Matrix4& m) { m.rotateX(90); }, 1, {0, 0, 1}},
        {"rotateY(90): z to x", [](Matrix4& m) { m.rotateY(90); }, 2, {1, 0, 0}},
        {"rotateZ(90): x to y", [](Matrix4& m) { m.rotateZ(90); }, 0, {0, 1, 0}},
        {"rotate(90, x axis)", [](Matrix4& m) { m.rotate(90, 1, 0, 0); }, 1, {0, 0, 1}},
        {"rotate(90, y axis)", [](Matrix4& m) { m.rotate(90, 0, 1, 0); }, 2, {1, 0, 0}},
        {"rotate(90, z axis)", [](Matrix4& m) { m.rotate(90, 0, 0, 1); }, 0, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4 m;
        c.rotate(m);
        expectColumn(m, c.from, c.onto, 1e-6f);
    }

    // Near 90 degrees the sine is flat and rounds to exactly 1, while the cosine picks up the
    // rounding of the angle, hence the tolerance on the diagonal only.
    Matrix4 z;
    z.rotateZ(90);
    EXPECT_NEAR(z[0], 0.0f, 1e-6f);
    EXPECT_EQ(z[1], 1.0f);
    EXPECT_EQ(z[4], -1.0f);
    EXPECT_NEAR(z[5], 0.0f, 1e-6f);
}

TEST(Matrix4, RotateAboutAnyUnitAxisKeepsTheAxisAndIsOrthonormal) {
    mathtest::Random random(44);
    for (int i = 0; i < 50; ++i) {
        const Vector3 axis = random.unitVector();
        const float angle = random.uniform(-360, 360);
        SCOPED_TRACE(testing::Message() << "angle " << angle);
        Matrix4 r;
        r.rotate(angle, axis);
        // The product of the rotation part and the axis, written out by rows; a rotation must
        // leave its own axis where it is.
        const Vector3 turnedAxis(r[0] * axis.x + r[4] * axis.y + r[8] * axis.z,
                                 r[1] * axis.x + r[5] * axis.y + r[9] * axis.z,
                                 r[2] * axis.x + r[6] * axis.y + r[10] * axis.z);
        EXPECT_NEAR((turnedAxis - axis).length(), 0.0f, 1e-5f);
        Matrix4 rt = r;
        rt.transpose();
        EXPECT_LT(maxDistanceFromIdentity<4>(multiply<4>(rt, r)), 1e-5f);
        // Orthonormal columns also allow a reflection, with determinant -1; +1 rules that out.
        EXPECT_NEAR(r.determinant(), 1.0f, 1e-5f);
    }
}

// The axis goes into the formula as given. For (0, 0, 2) at 90 degrees, z * sin gives 2 and z * z
// * (1 - cos) + cos gives 4, so callers must pass a unit axis to get a rotation.
TEST(Matrix4, RotateDoesNotNormaliseTheAxis) {
    Matrix4 m;
    m.rotate(90, 0, 0, 2);
    EXPECT_FLOAT_EQ(m[1], 2.0f);
    EXPECT_FLOAT_EQ(m[4], -2.0f);
    EXPECT_FLOAT_EQ(m[10], 4.0f);
}

TEST(Matrix4, ProductProperties) {
    mathtest::Random random(444);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(testing::Message() << "sample " << i);
        const Matrix4 a = random.matrix4();
        const Matrix4 b = random.matrix4();
        const Matrix4 ab = a * b;
        EXPECT_LT(maxDifference<4>(ab, multiply<4>(a, b)), 1e-5f);
        expectSameBits<4>(a * Matrix4(), a);
        expectSameBits<4>(Matrix4() * a, a);
        // The tolerance is absolute for small determinants and relative for large ones: for a
        // product of 99 it is 1e-4 * 100 = 0.01.
        EXPECT_NEAR(ab.determinant(), a.determinant() * b.determinant(),
                    1e-4f * (1 + std::fabs(a.determinant() * b.determinant())));
        // (a b)^T = b^T a^T: the same products in the same order, so bit for bit.
        Matrix4 at = a;
        Matrix4 bt = b;
        Matrix4 abt = ab;
        // transpose() works in place, so after this line at holds the transpose of a, and the next
        // check transposes it back.
        expectSameBits<4>(abt.transpose(), bt.transpose() * at.transpose());
        expectSameBits<4>(at.transpose(), a);
    }
}

TEST(Matrix4, ProductIsNotCommutative) {
    // Turning then moving keeps the offset; moving then turning turns the offset too.
    Matrix4 turn;
    turn.rotateZ(90);
    Matrix4 move;
    move.translate(1, 0, 0);
    // The right factor acts first on a point, so the product reads in the opposite order to its
    // name.
    const Matrix4 turnThenMove = move * turn;
    const Matrix4 moveThenTurn = turn * move;
    expectColumn(turnThenMove, 3, {1, 0, 0}, 1e-6f);
    expectColumn(moveThenTurn, 3, {0, 1, 0}, 1e-6f);

    Matrix4 viaCalls;
    // Chained calls read in the order they act, so this is move * turn, not turn * move.
    viaCalls.rotateZ(90).translate(1, 0, 0);
    expectSameBits<4>(viaCalls, turnThenMove);
}

TEST(Matrix4, CofactorIsTheThreeByThreeDeterminant) {
    const Matrix4 a(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const Matrix4 b;
    // Does not read the matrix it is called on.
    EXPECT_EQ(a.cofactor(2, 0, 1, 1, 3, 2, 1, 1, 1), b.cofactor(2, 0, 1, 1, 3, 2, 1, 1, 1));
    EXPECT_EQ(b.cofactor(2, 0, 1, 1, 3, 2, 1, 1, 1),
              Matrix3(2, 0, 1, 1, 3, 2, 1, 1, 1).determinant());
    EXPECT_EQ(b.cofactor(1, 0, 0, 0, 1, 0, 0, 0, 1), 1.0f);
    // Exchanging two rows of the identity flips the sign of the determinant.
    EXPECT_EQ(b.cofactor(0, 1, 0, 1, 0, 0, 0, 0, 1), -1.0f);
}

TEST(Matrix4, DeterminantOfKnownTransforms) {
    Matrix4 m;
    // Only the scale changes the volume: 2 * 3 * 4 = 24, while the rotation and the translation
    // contribute a factor of 1.
    m.scale(2, 3, 4).rotate(37, 0.6f, 0, 0.8f).translate(9, -8, 7);
    EXPECT_NEAR(m.determinant(), 24.0f, 1e-4f);
    const Matrix4 swapYZ(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(swapYZ.determinant(), -1.0f);
    // The last column is twice the first, so the determinant vanishes.
    const Matrix4 rankThree(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 4, 6, 8);
    EXPECT_EQ(rankThree.determinant(), 0.0f);
}

namespace {

// A difference of angles in degrees, as turns: 180 and -180 are the same angle.
float angleDifference(float a, float b) {
    // remainder gives a value from -180 to 180, so 179 against -179 is 358, then -2, and counts as
    // 2 degrees apart.
    return std::fabs(std::remainder(a - b, 360.0f));
}

// Checks the angles read back from Rx(built.x) Ry(built.y) Rz(built.z) and returns them.
Vector3 expectEulerAngles(const Vector3& built, const Vector3& expected) {
    SCOPED_TRACE(testing::Message()
                 << "Rx(" << built.x << ") Ry(" << built.y << ") Rz(" << built.z << ")");
    const Vector3 e = eulerRotation(built.x, built.y, built.z).eulerAngles();
    EXPECT_LT(angleDifference(e.x, expected.x), 1e-3f) << "pitch " << e.x;
    EXPECT_LT(angleDifference(e.y, expected.y), 1e-3f) << "yaw " << e.y;
    EXPECT_LT(angleDifference(e.z, expected.z), 1e-3f) << "roll " << e.z;
    // The raw angles go back to the caller, which can then ask for an exact value where this check
    // allows 1e-3 degrees and whole turns.
    return e;
}

// Both are (pitch, yaw, roll) in degrees. They differ where several triples describe one rotation
// and eulerAngles() settles on another than the one built.
struct EulerCase {
    Vector3 built;
    Vector3 expected;
};

} // namespace

TEST(Matrix4, EulerAnglesOfListedRotations) {
    // Yaw 100 must come back as it is, not as the equal rotation (-170, 80, -160). The rows at yaw
    // +-90 have roll 0 already, so the lock leaves them unchanged.
    const EulerCase cases[] = {
        {{20, 30, 40}, {20, 30, 40}},     {{10, 100, 20}, {10, 100, 20}},
        {{25, 90, 0}, {25, 90, 0}},       {{25, -90, 0}, {25, -90, 0}},
        {{30, 40, 90}, {30, 40, 90}},     {{30, 40, -90}, {30, 40, -90}},
        {{-70, -20, 90}, {-70, -20, 90}},
    };
    for (const EulerCase& c : cases) {
        expectEulerAngles(c.built, c.expected);
    }
}

// Roll +-90 leaves m[0] = cos(yaw) cos(roll) at zero although yaw is nowhere near the lock: the
// angles still come back as they went in, on either side of every axis.
TEST(Matrix4, EulerAnglesGiveBackRollOfNinety) {
    for (float roll : {90.0f, -90.0f}) {
        for (float pitch : {-80.0f, -30.0f, 0.0f, 30.0f, 80.0f}) {
            // Yaw stops at 80 degrees to stay clear of the lock, where roll could not be
            // recovered.
            for (float yaw : {-80.0f, -40.0f, 0.0f, 40.0f, 80.0f}) {
                expectEulerAngles({pitch, yaw, roll}, {pitch, yaw, roll});
            }
        }
    }
}

// At yaw +-90 pitch and roll turn about one axis: roll is exactly 0 and pitch carries the whole
// turn, pitch + roll at yaw 90 and pitch - roll at yaw -90. Within the lock band (|cos(yaw)|
// below MATRIX_EPSILON) the same holds.
TEST(Matrix4, EulerAnglesInGimbalLock) {
    // Sums wrap into a single turn: 120 + 100 = 220 reads as -140, and -170 - 40 = -210 as 150.
    // The rows at 89.9999 and 90.0001 have a cosine of about 1.7e-6 in size and count as locked.
    const EulerCase cases[] = {
        {{25, 90, 0}, {25, 90, 0}},           {{25, 90, 30}, {55, 90, 0}},
        {{25, -90, 30}, {-5, -90, 0}},        {{25, -90, -30}, {55, -90, 0}},
        {{120, 90, 100}, {-140, 90, 0}},      {{-170, -90, 40}, {150, -90, 0}},
        {{0, 90, -90}, {-90, 90, 0}},         {{10, 89.9999f, 20}, {30, 90, 0}},
        {{10, -89.9999f, 20}, {-10, -90, 0}}, {{10, 90.0001f, 20}, {30, 90, 0}},
    };
    for (const EulerCase& c : cases) {
        EXPECT_EQ(expectEulerAngles(c.built, c.expected).z, 0.0f);
    }
}

TEST(Matrix4, LookAtStraightUpOrDown) {
    struct Case {
        const char* name;
        Vector3 target;
        Vector3 column0, column1, column2;
    };
    // From (1, 2, 3) these targets differ in y alone, so the view direction is parallel to the Y
    // axis and cannot fix the X axis by a cross product with it. The expected frame keeps X at (1,
    // 0, 0), and column 1 is column 2 cross column 0.
    const Case cases[] = {
        {"up", {1, 9, 3}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {"down", {1, -9, 3}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4 m;
        m.translate(1, 2, 3);
        EXPECT_EQ(&m.lookAt(c.target), &m);
        expectColumn(m, 0, c.column0, 0.0f);
        expectColumn(m, 1, c.column1, 0.0f);
        expectColumn(m, 2, c.column2, 0.0f);
        expectColumn(m, 3, {1, 2, 3}, 0.0f);
        EXPECT_EQ(m[3], 0.0f);
        EXPECT_EQ(m[7], 0.0f);
        EXPECT_EQ(m[11], 0.0f);
        EXPECT_EQ(m[15], 1.0f);
        // The overload taking three floats must give the same bits as the Vector3 one.
        Matrix4 floats;
        floats.translate(1, 2, 3);
        expectSameBits<4>(floats.lookAt(c.target.x, c.target.y, c.target.z), m);
    }
}

// Whatever the target, the result is a right-handed orthonormal frame whose Z axis points at the
// target; with an up vector the X axis is perpendicular to it and the Y axis leans towards it.
TEST(Matrix4, LookAtBuildsAFrameTowardsTheTarget) {
    mathtest::Random random(4444);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(testing::Message() << "sample " << i);
        const Vector3 position(random.uniform(-5, 5), random.uniform(-5, 5), random.uniform(-5, 5));
        const Vector3 target(random.uniform(-5, 5), random.uniform(-5, 5), random.uniform(-5, 5));
        const Vector3 up = random.unitVector();
        Matrix4 start;
        start.translate(position);

        Matrix4 plain = start;
        plain.lookAt(target);
        Matrix4 withUp = start;
        withUp.lookAt(target, up);
        Matrix4 withUpFloats = start;
        withUpFloats.lookAt(target.x, target.y, target.z, up.x, up.y, up.z);
        expectSameBits<4>(withUpFloats, withUp);

        Vector3 direction = target - position;
        direction.normalize();
        for (const Matrix4* m : {&plain, &withUp}) {
            EXPECT_NEAR((column(*m, 2) - direction).length(), 0.0f, 1e-5f);
            Matrix4 r = *m;
            // With the translation cleared, the transpose times the matrix is the identity exactly
            // when the axes are orthonormal; left in, the offset would spoil the product.
            r[12] = r[13] = r[14] = 0;
            Matrix4 t = r;
            t.transpose();
            EXPECT_LT(maxDistanceFromIdentity<4>(multiply<4>(t, r)), 1e-5f);
            EXPECT_NEAR(m->determinant(), 1.0f, 1e-5f);
            expectColumn(*m, 3, position, 0.0f);
        }
        EXPECT_NEAR(column(withUp, 0).dot(up), 0.0f, 1e-5f);
        EXPECT_GT(column(withUp, 1).dot(up), 0.0f);
        // Without an up vector the frame is levelled against the Y axis: its X axis stays
        // horizontal and its Y axis points upwards.
        EXPECT_NEAR(column(plain, 0).y, 0.0f, 1e-6f);
        EXPECT_GT(column(plain, 1).y, 0.0f);
    }
}

// The target equals the position, so there is no direction to face. The nine rotation elements
// become NaN, but the translation survives.
TEST(Matrix4, LookAtWithoutADirectionGivesNaN) {
    Matrix4 m;
    m.translate(1, 2, 3);
    m.lookAt(1, 2, 3);
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
        EXPECT_TRUE(std::isnan(m[i])) << "element " << i;
    }
    expectColumn(m, 3, {1, 2, 3}, 0.0f);

    // Here the direction exists but up is parallel to it, so the X axis is undefined while column
    // 2 still points at the target.
    Matrix4 parallel;
    parallel.lookAt({0, 0, 5}, {0, 0, 1});
    EXPECT_TRUE(std::isnan(parallel[0]));
    expectColumn(parallel, 2, {0, 0, 1}, 0.0f);
}
