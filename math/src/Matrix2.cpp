/*
 * In-place 2x2 column-major arithmetic, where inversion falls back to identity() when the
 * determinant is too near zero to divide by.
 */
#include <trefoilknots/math/Matrix2.h>

#include <cmath>
#include <utility>

namespace trefoil {

Matrix2& Matrix2::identity() {
    m[0] = 1.0f;
    m[1] = 0.0f;
    m[2] = 0.0f;
    m[3] = 1.0f;
    return *this;
}

Matrix2& Matrix2::transpose() {
    std::swap(m[1], m[2]);
    return *this;
}

float Matrix2::determinant() const {
    return m[0] * m[3] - m[1] * m[2];
}

Matrix2& Matrix2::invert() {
    const float det = m[0] * m[3] - m[1] * m[2];
    if (std::fabs(det) <= MATRIX_EPSILON) {
        return identity();
    }
    // One reciprocal shared by the four elements, so they round alike.
    const float inv = 1.0f / det;
    // m[0] is overwritten before m[3] needs it: (2, 0, 0, 4) has determinant 8 and becomes (0.5,
    // 0, 0, 0.25).
    const float m0 = m[0];
    m[0] = m[3] * inv;
    m[1] = -m[1] * inv;
    m[2] = -m[2] * inv;
    m[3] = m0 * inv;
    return *this;
}

float Matrix2::angle() const {
    // Direction of column 0 in degrees, within [-180, 180]; a column (0, 1) gives about 90.
    return RAD2DEG * std::atan2(m[1], m[0]);
}

} // namespace trefoil
