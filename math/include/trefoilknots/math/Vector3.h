#pragma once

#include <cmath>

namespace trefoil {

// Length at or below which normalize() leaves a vector unchanged.
inline constexpr float VECTOR_EPSILON = 0.000001f;

// Three single-precision components: the working type of the mesh builders.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    Vector3 operator+(const Vector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vector3 operator-(const Vector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }

    float dot(const Vector3& b) const { return x * b.x + y * b.y + z * b.z; }
    // this x b, right-handed.
    Vector3 cross(const Vector3& b) const {
        return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
    }
    // sqrt(x*x + y*y + z*z), the squares summed left to right.
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Scales to unit length in place when longer than VECTOR_EPSILON (strictly); a shorter vector
    // is left as it is, so degenerate cross products stay near zero instead of becoming NaN.
    // Defined here so that the mesh builders, which normalise once per vertex, inline it.
    Vector3& normalize() {
        const float len = length();
        if (len > VECTOR_EPSILON) {
            // One reciprocal, three multiplications: the builders' results depend on this
            // rounding.
            const float inv = 1.0f / len;
            x *= inv;
            y *= inv;
            z *= inv;
        }
        return *this;
    }
};

} // namespace trefoil
