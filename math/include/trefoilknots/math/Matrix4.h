#pragma once

#include <trefoilknots/math/Export.h>

#include <trefoilknots/math/MatrixConstants.h>
#include <trefoilknots/math/Vector3.h>

#include <cstddef>

namespace trefoil {

// 4x4 single-precision matrix, column-major: element (row r, column c) is m[c*4 + r]. m[0..2] is
// the X axis, m[4..6] the Y axis, m[8..10] the Z axis, m[12..14] the translation, and the bottom
// row is m[3], m[7], m[11], m[15]. This is the order glUniformMatrix4fv expects with its
// transpose flag off, so get() can be handed to it directly.
//
// Right-handed, column vectors (a point p maps to M*p), angles in degrees. Every transform
// (translate, scale, rotate*) multiplies on the left, M <- T*M, so it acts after everything the
// matrix already does: to turn an object and then move it, rotate first, then translate.
// Operations that change the matrix work in place and return *this for chaining. A matrix that
// cannot be inverted becomes the identity; nothing is reported. Default construction gives the
// identity.
class TREFOILKNOTS_MATH_EXPORT Matrix4 {
public:
    Matrix4() { identity(); }
    // All sixteen elements in storage order (column 0 first).
    Matrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
            float m8, float m9, float m10, float m11, float m12, float m13, float m14, float m15)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15} {}

    // index in [0, 15]; not checked.
    float& operator[](std::size_t index) { return m[index]; }
    const float& operator[](std::size_t index) const { return m[index]; }
    // Pointer to the sixteen elements in storage order.
    const float* get() const { return m; }

    Matrix4& identity();
    Matrix4& transpose();
    // Expansion along the first column, each 3x3 minor through cofactor().
    float determinant() const;
    // Determinant of the 3x3 matrix a0..a8 (either storage order gives the same value):
    // a0*(a4*a8 - a5*a7) - a1*(a3*a8 - a5*a6) + a2*(a3*a7 - a4*a6). Reads no element of *this.
    float cofactor(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7,
                   float a8) const;

    // invertAffine when the bottom row is exactly (0, 0, 0, 1), otherwise invertGeneral
    // (a NaN in the bottom row therefore takes the general path).
    Matrix4& invert();
    // For a rotation plus translation only: transposes the 3x3 part and maps the translation
    // t to -(R^T t). No singularity test; the bottom row is left as it is.
    Matrix4& invertEuclidean();
    // For a bottom row of (0, 0, 0, 1): inverts the 3x3 part (a singular one becomes the
    // identity, so the translation is simply negated) and maps t to -(R^-1 t). The bottom row is
    // not read nor written.
    Matrix4& invertAffine();
    // Inverse by 2x2 blocks. When the upper-left 2x2 block (m[0], m[1], m[4], m[5]) is singular
    // (|det| <= MATRIX_EPSILON) the block method cannot work and the result is that of
    // invertGeneral. Otherwise, when the Schur complement of that block is singular the matrix
    // becomes the identity.
    Matrix4& invertProjective();
    // Classical adjugate over the determinant; |determinant| <= MATRIX_EPSILON gives the
    // identity.
    Matrix4& invertGeneral();

    // M <- T*M. Each column is moved by its bottom-row element times (x, y, z); the bottom row
    // is unchanged.
    Matrix4& translate(float x, float y, float z);
    Matrix4& translate(const Vector3& v);
    // Rows 0..2 times s (or times x, y, z); the bottom row is unchanged.
    Matrix4& scale(float s);
    Matrix4& scale(float x, float y, float z);
    // Turn by angle degrees about the axis (x, y, z) through the origin, counter-clockwise seen
    // from the axis tip. The axis must be of unit length: it is not normalised, and a longer one
    // also scales.
    Matrix4& rotate(float angle, float x, float y, float z);
    Matrix4& rotate(float angle, const Vector3& axis);
    // Turn about one coordinate axis, counter-clockwise looking down the axis towards the origin.
    Matrix4& rotateX(float angle);
    Matrix4& rotateY(float angle);
    Matrix4& rotateZ(float angle);

    // Aim the matrix from its position (m[12], m[13], m[14]) at target: column 2 becomes the unit
    // direction f, column 0 the unit (up x f), column 1 f x column 0. Translation and bottom row
    // are kept. Without an up vector, up is (0, 1, 0), or (0, 0, -1) / (0, 0, 1) when f is nearly
    // vertical (|f.x| and |f.z| below MATRIX_EPSILON) pointing up / down, and column 1 is not
    // renormalised. A target equal to the position, or an up vector parallel to f, has no answer:
    // the affected columns become NaN.
    Matrix4& lookAt(const Vector3& target);
    Matrix4& lookAt(float tx, float ty, float tz);
    Matrix4& lookAt(const Vector3& target, const Vector3& up);
    Matrix4& lookAt(float tx, float ty, float tz, float ux, float uy, float uz);

    // (pitch, yaw, roll) in degrees, the angles of Rx(pitch) * Ry(yaw) * Rz(roll), for a rotation
    // matrix; each in [-180, 180]. yaw is first taken in [-90, 90] and moved to the far side
    // (180 - yaw, or -180 - yaw) when m[10] < 0, with pitch and roll read to match:
    // Rx(10) Ry(100) Rz(20) gives (10, 100, 20), Rx(30) Ry(40) Rz(90) gives (30, 40, 90).
    // Gimbal lock: when |cos(yaw)| is below MATRIX_EPSILON (yaw within about 0.0006 degrees of
    // +-90) pitch and roll turn about one axis; roll is then 0 and pitch carries the whole turn,
    // pitch + roll at yaw 90 and pitch - roll at yaw -90.
    // The angles rebuild the matrix up to rounding; in the lock band the turn that is dropped
    // with cos(yaw) leaves up to 2 * MATRIX_EPSILON per element.
    Vector3 eulerAngles() const;

    // this * right; neither operand changes.
    Matrix4 operator*(const Matrix4& right) const;

private:
    // Turns rows `first` and `second` of every column by angle degrees: (p, q) becomes
    // (c*p - s*q, s*p + c*q).
    Matrix4& turnRows(int first, int second, float angle);

    float m[16];
};

} // namespace trefoil
