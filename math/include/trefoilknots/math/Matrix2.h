#pragma once

#include <trefoilknots/math/Export.h>

#include <trefoilknots/math/MatrixConstants.h>

#include <cstddef>

namespace trefoil {

// 2x2 single-precision matrix, column-major: element (row r, column c) is m[c*2 + r], so m[0] and
// m[1] are column 0. Default construction gives the identity. Operations that change the matrix
// work in place and return *this for chaining. Angles are in degrees.
class TREFOILKNOTS_MATH_EXPORT Matrix2 {
public:
    Matrix2() { identity(); }
    // All four elements in storage order (column 0 first).
    Matrix2(float m0, float m1, float m2, float m3) : m{m0, m1, m2, m3} {}

    // index in [0, 3]; not checked.
    float& operator[](std::size_t index) { return m[index]; }
    const float& operator[](std::size_t index) const { return m[index]; }
    // Pointer to the four elements in storage order.
    const float* get() const { return m; }

    Matrix2& identity();
    Matrix2& transpose();
    // m[0]*m[3] - m[1]*m[2].
    float determinant() const;
    // Inverse by the adjugate. A matrix whose |determinant| is at or below MATRIX_EPSILON
    // becomes the identity; nothing is reported.
    Matrix2& invert();
    // Angle of column 0 from the x axis, in degrees, in [-180, 180]; for a rotation matrix its
    // rotation angle.
    float angle() const;

private:
    float m[4];
};

} // namespace trefoil
