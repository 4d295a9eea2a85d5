#pragma once

#include <trefoilknots/math/Export.h>

#include <trefoilknots/math/MatrixConstants.h>
#include <trefoilknots/math/Vector3.h>

#include <cstddef>

namespace trefoil {

// 3x3 single-precision matrix, column-major: element (row r, column c) is m[c*3 + r]; m[0..2] is
// column 0, m[3..5] column 1, m[6..8] column 2. Default construction gives the identity.
// Operations that change the matrix work in place and return *this for chaining. Angles are in
// degrees.
class TREFOILKNOTS_MATH_EXPORT Matrix3 {
public:
    Matrix3() { identity(); }
    // All nine elements in storage order (column 0 first).
    Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
            float m8)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8} {}

    // index in [0, 8]; not checked.
    float& operator[](std::size_t index) { return m[index]; }
    const float& operator[](std::size_t index) const { return m[index]; }
    // Pointer to the nine elements in storage order.
    const float* get() const { return m; }

    Matrix3& identity();
    Matrix3& transpose();
    // Expansion along the first column.
    float determinant() const;
    // Adjugate times the reciprocal of the determinant. A matrix whose |determinant| is at or
    // below MATRIX_EPSILON becomes the identity; nothing is reported.
    Matrix3& invert();
    // (pitch, yaw, roll) in degrees, the angles of Rx(pitch) * Ry(yaw) * Rz(roll), for a rotation
    // matrix; each in [-180, 180]. yaw is first taken in [-90, 90] and moved to the far side
    // (180 - yaw, or -180 - yaw) when m[8] < 0, with pitch and roll read to match:
    // Rx(10) Ry(100) Rz(20) gives (10, 100, 20), Rx(30) Ry(40) Rz(90) gives (30, 40, 90).
    // Gimbal lock: when |cos(yaw)| is below MATRIX_EPSILON (yaw within about 0.0006 degrees of
    // +-90) pitch and roll turn about one axis; roll is then 0 and pitch carries the whole turn,
    // pitch + roll at yaw 90 and pitch - roll at yaw -90.
    // The angles rebuild the matrix up to rounding; in the lock band the turn that is dropped
    // with cos(yaw) leaves up to 2 * MATRIX_EPSILON per element.
    Vector3 eulerAngles() const;

private:
    float m[9];
};

} // namespace trefoil
