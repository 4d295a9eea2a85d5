#pragma once

namespace trefoil {

// Four single-precision components; as a colour x, y, z, w hold red, green, blue, alpha.
// Only constructed, copied and read component by component.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x0, float y0, float z0, float w0) : x(x0), y(y0), z(z0), w(w0) {}
};

} // namespace trefoil
