#pragma once

namespace trefoil {

// Two single-precision components; carries a two-axis scale into the text renderer.
// Only constructed, copied and read component by component.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x0, float y0) : x(x0), y(y0) {}
};

} // namespace trefoil
