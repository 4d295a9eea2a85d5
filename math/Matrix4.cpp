/*
 * Builds 4x4 transforms and multiplies them. The transforms work in place, one column at a time,
 * and leave the bottom row alone, which spares a full product. They return the matrix, so chained
 * calls take effect in the order written: from the identity, scale(2) then translate(1, 0, 0)
 * sends x = 3 to 7.
 */
#include "math/Matrix4.h"

#include <cmath>

Matrix4::Matrix4(float m00, float m01, float m02, float m03, float m04, float m05, float m06,
                 float m07, float m08, float m09, float m10, float m11, float m12, float m13,
                 float m14, float m15)
    : m{m00, m01, m02, m03, m04, m05, m06, m07, m08, m09, m10, m11, m12, m13, m14, m15} {}

Matrix4& Matrix4::identity() {
    for (int i = 0; i < 16; ++i) {
        // The diagonal sits at 0, 5, 10 and 15.
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4& Matrix4::translate(float x, float y, float z) {
    // T * M adds w times the offset to the first three rows of every column.
    for (int k = 0; k < 4; ++k) {
        const float w = m[4 * k + 3];
        m[4 * k] += w * x;
        m[4 * k + 1] += w * y;
        m[4 * k + 2] += w * z;
    }
    return *this;
}

Matrix4& Matrix4::scale(float s) {
    return scale(s, s, s);
}

Matrix4& Matrix4::scale(float x, float y, float z) {
    // The translation column is scaled as well: an offset of 1 becomes 2 under scale(2).
    for (int k = 0; k < 4; ++k) {
        m[4 * k] *= x;
        m[4 * k + 1] *= y;
        m[4 * k + 2] *= z;
    }
    return *this;
}

Matrix4& Matrix4::rotate(float angle, float x, float y, float z) {
    const float a = angle * DEG2RAD;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float t = 1.0f - c;
    // The rotation matrix about an axis, row by row. About z by 90 degrees, r1 is -1 and r3 is 1,
    // which turns x towards y.
    const float r0 = x * x * t + c, r1 = x * y * t - z * s, r2 = x * z * t + y * s;
    const float r3 = x * y * t + z * s, r4 = y * y * t + c, r5 = y * z * t - x * s;
    const float r6 = x * z * t - y * s, r7 = y * z * t + x * s, r8 = z * z * t + c;
    for (int k = 0; k < 4; ++k) {
        // Copied first, because each new row needs the old values of the three.
        const float p = m[4 * k], q = m[4 * k + 1], u = m[4 * k + 2];
        m[4 * k] = r0 * p + r1 * q + r2 * u;
        m[4 * k + 1] = r3 * p + r4 * q + r5 * u;
        m[4 * k + 2] = r6 * p + r7 * q + r8 * u;
    }
    return *this;
}

Matrix4 Matrix4::operator*(const Matrix4& right) const {
    // A separate result keeps both operands readable throughout, so a matrix may be multiplied by
    // itself.
    Matrix4 c;
    const float* b = right.m;
    for (int j = 0; j < 4; ++j) {
        for (int r = 0; r < 4; ++r) {
            // The first three terms are summed before the fourth is added.
            c.m[4 * j + r] = (m[r] * b[4 * j] + m[4 + r] * b[4 * j + 1] + m[8 + r] * b[4 * j + 2]) +
                             m[12 + r] * b[4 * j + 3];
        }
    }
    return c;
}
