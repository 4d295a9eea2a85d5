#include <trefoilknots/math/Matrix4.h>

#include <trefoilknots/math/Matrix2.h>
#include <trefoilknots/math/Matrix3.h>

#include <cmath>
#include <utility>

namespace trefoil {

namespace {

// 2x2 block arithmetic for invertProjective, in the same column-major order as Matrix2.
Matrix2 multiply(const Matrix2& a, const Matrix2& b) {
    return {a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1], a[0] * b[2] + a[2] * b[3],
            a[1] * b[2] + a[3] * b[3]};
}

Matrix2 subtract(const Matrix2& a, const Matrix2& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]};
}

Matrix2 negate(const Matrix2& a) {
    return {-a[0], -a[1], -a[2], -a[3]};
}

// Division by the length as a multiplication by its reciprocal, without the near-zero guard of
// Vector3::normalize: a zero length is meant to show up as NaN, not as a silent zero axis.
Vector3 unit(const Vector3& v) {
    return v * (1.0f / v.length());
}

} // namespace

Matrix4& Matrix4::identity() {
    for (int i = 0; i < 16; ++i) {
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4& Matrix4::transpose() {
    std::swap(m[1], m[4]);
    std::swap(m[2], m[8]);
    std::swap(m[3], m[12]);
    std::swap(m[6], m[9]);
    std::swap(m[7], m[13]);
    std::swap(m[11], m[14]);
    return *this;
}

float Matrix4::cofactor(float a0, float a1, float a2, float a3, float a4, float a5, float a6,
                        float a7, float a8) const {
    return a0 * (a4 * a8 - a5 * a7) - a1 * (a3 * a8 - a5 * a6) + a2 * (a3 * a7 - a4 * a6);
}

float Matrix4::determinant() const {
    // Minor i drops row i and column 0; its elements are passed column by column.
    const float c0 = cofactor(m[5], m[6], m[7], m[9], m[10], m[11], m[13], m[14], m[15]);
    const float c1 = cofactor(m[4], m[6], m[7], m[8], m[10], m[11], m[12], m[14], m[15]);
    const float c2 = cofactor(m[4], m[5], m[7], m[8], m[9], m[11], m[12], m[13], m[15]);
    const float c3 = cofactor(m[4], m[5], m[6], m[8], m[9], m[10], m[12], m[13], m[14]);
    return m[0] * c0 - m[1] * c1 + m[2] * c2 - m[3] * c3;
}

Matrix4& Matrix4::invert() {
    // Exact comparisons on purpose: anything but an exact (0, 0, 0, 1), NaN included, is not
    // affine and needs the general method.
    if (m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f) {
        return invertAffine();
    }
    return invertGeneral();
}

Matrix4& Matrix4::invertEuclidean() {
    const float tx = m[12];
    const float ty = m[13];
    const float tz = m[14];
    // R^T t uses the rows of the old R, which are the columns of the transposed one.
    m[12] = -(m[0] * tx + m[1] * ty + m[2] * tz);
    m[13] = -(m[4] * tx + m[5] * ty + m[6] * tz);
    m[14] = -(m[8] * tx + m[9] * ty + m[10] * tz);
    std::swap(m[1], m[4]);
    std::swap(m[2], m[8]);
    std::swap(m[6], m[9]);
    return *this;
}

Matrix4& Matrix4::invertAffine() {
    Matrix3 r(m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]);
    r.invert();
    m[0] = r[0];
    m[1] = r[1];
    m[2] = r[2];
    m[4] = r[3];
    m[5] = r[4];
    m[6] = r[5];
    m[8] = r[6];
    m[9] = r[7];
    m[10] = r[8];

    const float tx = m[12];
    const float ty = m[13];
    const float tz = m[14];
    m[12] = -(r[0] * tx + r[3] * ty + r[6] * tz);
    m[13] = -(r[1] * tx + r[4] * ty + r[7] * tz);
    m[14] = -(r[2] * tx + r[5] * ty + r[8] * tz);
    return *this;
}

Matrix4& Matrix4::invertProjective() {
    Matrix2 a(m[0], m[1], m[4], m[5]);
    const Matrix2 b(m[8], m[9], m[12], m[13]);
    const Matrix2 c(m[2], m[3], m[6], m[7]);
    const Matrix2 d(m[10], m[11], m[14], m[15]);

    // With a singular A the block formulas would run on an identity stand-in for A^-1 and give
    // a wrong matrix (the Y/Z swap is one); the general method handles any invertible matrix.
    if (std::fabs(a.determinant()) <= MATRIX_EPSILON) {
        return invertGeneral();
    }
    a.invert();
    const Matrix2 ab = multiply(a, b);
    const Matrix2 ca = multiply(c, a);
    Matrix2 s = subtract(d, multiply(ca, b));
    if (std::fabs(s.determinant()) <= MATRIX_EPSILON) {
        return identity();
    }
    const Matrix2 dNew = s.invert();
    const Matrix2 cNew = negate(multiply(dNew, ca));
    const Matrix2 bNew = negate(multiply(ab, dNew));
    const Matrix2 aNew = subtract(a, multiply(ab, cNew));

    m[0] = aNew[0];
    m[1] = aNew[1];
    m[4] = aNew[2];
    m[5] = aNew[3];
    m[8] = bNew[0];
    m[9] = bNew[1];
    m[12] = bNew[2];
    m[13] = bNew[3];
    m[2] = cNew[0];
    m[3] = cNew[1];
    m[6] = cNew[2];
    m[7] = cNew[3];
    m[10] = dNew[0];
    m[11] = dNew[1];
    m[14] = dNew[2];
    m[15] = dNew[3];
    return *this;
}

Matrix4& Matrix4::invertGeneral() {
    const float det = determinant();
    if (std::fabs(det) <= MATRIX_EPSILON) {
        return identity();
    }

    // Every 3x3 minor is expanded along one of its columns against 2x2 determinants of two
    // fixed columns: minors without column 0 or 1 use columns 2 and 3, the others columns 0
    // and 1. That needs only these twelve 2x2 values, each computed once.
    // lo[p][q] / hi[p][q]: rows p < q of columns (0, 1) / (2, 3).
    float lo[4][4] = {};
    float hi[4][4] = {};
    for (int p = 0; p < 4; ++p) {
        for (int q = p + 1; q < 4; ++q) {
            lo[p][q] = m[p] * m[4 + q] - m[q] * m[4 + p];
            hi[p][q] = m[8 + p] * m[12 + q] - m[8 + q] * m[12 + p];
        }
    }

    const float inv = 1.0f / det;
    float result[16];
    for (int row = 0; row < 4; ++row) {
        int r[3];
        for (int k = 0, n = 0; k < 4; ++k) {
            if (k != row) {
                r[n++] = k;
            }
        }
        for (int col = 0; col < 4; ++col) {
            // The column of the minor that is expanded: the one left beside the fixed pair.
            int e;
            const float(*pair)[4];
            if (col < 2) {
                e = 1 - col;
                pair = hi;
            } else {
                e = 5 - col;
                pair = lo;
            }
            const float* x = m + 4 * e;
            const float minor = x[r[0]] * pair[r[1]][r[2]] - x[r[1]] * pair[r[0]][r[2]] +
                                x[r[2]] * pair[r[0]][r[1]];
            const float cof = ((row + col) % 2 == 0) ? minor : -minor;
            // The inverse holds the cofactor of (row, col) at the transposed place (col, row).
            result[row * 4 + col] = cof * inv;
        }
    }
    for (int i = 0; i < 16; ++i) {
        m[i] = result[i];
    }
    return *this;
}

Matrix4& Matrix4::translate(float x, float y, float z) {
    for (int k = 0; k < 4; ++k) {
        const float w = m[4 * k + 3];
        m[4 * k] += w * x;
        m[4 * k + 1] += w * y;
        m[4 * k + 2] += w * z;
    }
    return *this;
}

Matrix4& Matrix4::translate(const Vector3& v) {
    return translate(v.x, v.y, v.z);
}

Matrix4& Matrix4::scale(float s) {
    return scale(s, s, s);
}

Matrix4& Matrix4::scale(float x, float y, float z) {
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
    const float r00 = x * x * t + c;
    const float r01 = x * y * t - z * s;
    const float r02 = x * z * t + y * s;
    const float r10 = x * y * t + z * s;
    const float r11 = y * y * t + c;
    const float r12 = y * z * t - x * s;
    const float r20 = x * z * t - y * s;
    const float r21 = y * z * t + x * s;
    const float r22 = z * z * t + c;
    for (int k = 0; k < 4; ++k) {
        const float p0 = m[4 * k];
        const float p1 = m[4 * k + 1];
        const float p2 = m[4 * k + 2];
        m[4 * k] = r00 * p0 + r01 * p1 + r02 * p2;
        m[4 * k + 1] = r10 * p0 + r11 * p1 + r12 * p2;
        m[4 * k + 2] = r20 * p0 + r21 * p1 + r22 * p2;
    }
    return *this;
}

Matrix4& Matrix4::rotate(float angle, const Vector3& axis) {
    return rotate(angle, axis.x, axis.y, axis.z);
}

Matrix4& Matrix4::rotateX(float angle) {
    return turnRows(1, 2, angle);
}

// About Y the turn carries Z onto X: (z, x) turn like (x, y) about Z. Sums and products commute
// exactly, so this is c*x + s*z and -s*x + c*z to the bit.
Matrix4& Matrix4::rotateY(float angle) {
    return turnRows(2, 0, angle);
}

Matrix4& Matrix4::rotateZ(float angle) {
    return turnRows(0, 1, angle);
}

Matrix4& Matrix4::turnRows(int first, int second, float angle) {
    const float a = angle * DEG2RAD;
    const float c = std::cos(a);
    const float s = std::sin(a);
    for (int k = 0; k < 4; ++k) {
        const float p = m[4 * k + first];
        const float q = m[4 * k + second];
        m[4 * k + first] = c * p - s * q;
        m[4 * k + second] = s * p + c * q;
    }
    return *this;
}

Matrix4& Matrix4::lookAt(const Vector3& target) {
    const Vector3 position(m[12], m[13], m[14]);
    const Vector3 forward = unit(target - position);

    // Straight up or down, (0, 1, 0) is parallel to the direction; take a horizontal up that
    // keeps the left axis at +x.
    Vector3 up(0.0f, 1.0f, 0.0f);
    if (std::fabs(forward.x) < MATRIX_EPSILON && std::fabs(forward.z) < MATRIX_EPSILON) {
        up = forward.y > 0.0f ? Vector3(0.0f, 0.0f, -1.0f) : Vector3(0.0f, 0.0f, 1.0f);
    }
    const Vector3 left = unit(up.cross(forward));
    // Already unit length: forward and left are unit and perpendicular.
    const Vector3 upward = forward.cross(left);

    m[0] = left.x;
    m[1] = left.y;
    m[2] = left.z;
    m[4] = upward.x;
    m[5] = upward.y;
    m[6] = upward.z;
    m[8] = forward.x;
    m[9] = forward.y;
    m[10] = forward.z;
    return *this;
}

Matrix4& Matrix4::lookAt(float tx, float ty, float tz) {
    return lookAt(Vector3(tx, ty, tz));
}

Matrix4& Matrix4::lookAt(const Vector3& target, const Vector3& up) {
    const Vector3 position(m[12], m[13], m[14]);
    const Vector3 forward = unit(target - position);
    const Vector3 left = unit(up.cross(forward));
    const Vector3 upward = unit(forward.cross(left));

    m[0] = left.x;
    m[1] = left.y;
    m[2] = left.z;
    m[4] = upward.x;
    m[5] = upward.y;
    m[6] = upward.z;
    m[8] = forward.x;
    m[9] = forward.y;
    m[10] = forward.z;
    return *this;
}

Matrix4& Matrix4::lookAt(float tx, float ty, float tz, float ux, float uy, float uz) {
    return lookAt(Vector3(tx, ty, tz), Vector3(ux, uy, uz));
}

Vector3 Matrix4::eulerAngles() const {
    // The rotation lives in the upper-left 3x3 block, element for element where Matrix3 reads it.
    return Matrix3(m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]).eulerAngles();
}

Matrix4 Matrix4::operator*(const Matrix4& right) const {
    Matrix4 c;
    const float* b = right.m;
    for (int j = 0; j < 4; ++j) {
        for (int r = 0; r < 4; ++r) {
            c.m[4 * j + r] = m[r] * b[4 * j] + m[4 + r] * b[4 * j + 1] + m[8 + r] * b[4 * j + 2] +
                             m[12 + r] * b[4 * j + 3];
        }
    }
    return c;
}

} // namespace trefoil
