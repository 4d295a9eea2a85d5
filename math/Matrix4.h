#pragma once

// Degrees to radians for every rotation: 3.141593 / 180 in single precision.
inline constexpr float DEG2RAD = 0.0174532942f;

// 4x4 single-precision matrix, column-major: element (row r, column c) is m[c * 4 + r], the
// order glUniformMatrix4fv expects untransposed. m[12..14] hold the translation.
// Every transform multiplies on the left of the existing matrix (M <- T * M), so it acts after
// everything the matrix already does. Angles are in degrees.
class Matrix4 {
public:
    Matrix4() { identity(); }
    Matrix4(float m00, float m01, float m02, float m03, float m04, float m05, float m06, float m07,
            float m08, float m09, float m10, float m11, float m12, float m13, float m14, float m15);

    Matrix4& identity();
    const float* get() const { return m; }
    float operator[](int index) const { return m[index]; }
    float& operator[](int index) { return m[index]; }

    Matrix4& translate(float x, float y, float z);
    Matrix4& scale(float s);
    Matrix4& scale(float x, float y, float z);
    // The axis is used as given; pass a unit vector.
    Matrix4& rotate(float angle, float x, float y, float z);

    // this * right
    Matrix4 operator*(const Matrix4& right) const;

private:
    float m[16];
};
