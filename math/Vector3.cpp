#include "math/Vector3.h"

#include <cmath>

float Vector3::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

Vector3& Vector3::normalize() {
    const float len = length();
    if (len > VECTOR_EPSILON) {
        // One reciprocal, three multiplications: the builders' results depend on this rounding.
        const float inv = 1.0f / len;
        x *= inv;
        y *= inv;
        z *= inv;
    }
    return *this;
}
