#pragma once

namespace trefoil {

// Two single-precision components; carries a two-axis scale into the text renderer.
// Only constructed, copied and read component by component.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
};

} // namespace trefoil
