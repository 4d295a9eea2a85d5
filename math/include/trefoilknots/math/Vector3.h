#pragma once

#include <cmath>

namespace trefoil {

// Three single-precision components: the working type of the mesh builders.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x0, float y0, float z0) : x(x0), y(y0), z(z0) {}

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
    // Scales to unit length in place; a zero or non-finite vector is left as it is. Any other
    // length works, however short or long: a vector whose squared length lies outside
    // [2^-120, 2^120] (where the squares may have overflowed or lost their precision to
    // underflow) is first scaled by a power of two, exactly, so that its largest component lies
    // in [0.5, 1). Inside that range nothing is scaled and the rounding is that of one square
    // root, one reciprocal and three multiplications, on which the builders' results depend.
    // Defined here so that the mesh builders, which normalise once per vertex, inline it.
    Vector3& normalize() {
        float squared = x * x + y * y + z * z;
        if (!(squared >= 0x1p-120f && squared <= 0x1p120f)) {
            if (!scaleIntoRange())
                return *this;
            squared = x * x + y * y + z * z;
        }
        const float inv = 1.0f / std::sqrt(squared);
        x *= inv;
        y *= inv;
        z *= inv;
        return *this;
    }

    // The unit normal of the triangle a, b, c, counter-clockwise seen from the side it points
    // to: (b - a) x (c - a) normalised, each edge first brought into the range where the cross
    // product cannot overflow (as normalize does, by a power of two). (0, 0, 0) for a triangle
    // whose corners, as floats, lie on one line. Finite for any finite corners.
    static Vector3 faceNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
        Vector3 first = b - a, second = c - a;
        // Corners near the largest floats can be further apart than a float holds: halved
        // first (exactly, at that size), their differences are finite.
        if (!first.isFinite() || !second.isFinite()) {
            first = b * 0.5f - a * 0.5f;
            second = c * 0.5f - a * 0.5f;
        }
        // Edges of ordinary lengths cross without overflow or underflow as they are.
        if (!inOrdinaryRange(first) || !inOrdinaryRange(second)) {
            first.scaleIntoRange();
            second.scaleIntoRange();
        }
        return first.cross(second).normalize();
    }

    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

private:
    // The largest component in [2^-60, 2^60]: products of two such vectors' components are
    // ordinary floats.
    static bool inOrdinaryRange(const Vector3& v) {
        const float largest = std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z)));
        return largest >= 0x1p-60f && largest <= 0x1p60f;
    }
    // Multiplies by a power of two, exactly, so that the largest component lies in [0.5, 1);
    // false (and nothing changed) for a zero or non-finite vector.
    bool scaleIntoRange() {
        const float largest = std::fmax(std::fabs(x), std::fmax(std::fabs(y), std::fabs(z)));
        if (!isFinite() || !(largest > 0.0f))
            return false;
        int exponent = 0;
        std::frexp(largest, &exponent);
        x = std::ldexp(x, -exponent);
        y = std::ldexp(y, -exponent);
        z = std::ldexp(z, -exponent);
        return true;
    }
};

} // namespace trefoil
