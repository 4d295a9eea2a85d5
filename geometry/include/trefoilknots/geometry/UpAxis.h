#pragma once

namespace trefoil {

// Shared by the mesh builders: the quarter turn that carries axis `from` onto axis `to`
// (1 = X, 2 = Y, 3 = Z), applied to (x, y, z) in place. Each turn and its reverse undo each
// other exactly; from == to, or an axis outside 1..3, leaves the vector as it is.
inline void turnUpAxis(float& x, float& y, float& z, int from, int to) {
    const float ox = x, oy = y, oz = z;
    if (from == 1 && to == 2) {
        x = -oy, y = ox, z = oz;
    } else if (from == 1 && to == 3) {
        x = -oz, y = oy, z = ox;
    } else if (from == 2 && to == 1) {
        x = oy, y = -ox, z = oz;
    } else if (from == 2 && to == 3) {
        x = ox, y = -oz, z = oy;
    } else if (from == 3 && to == 1) {
        x = oz, y = oy, z = -ox;
    } else if (from == 3 && to == 2) {
        x = ox, y = oz, z = -oy;
    }
}

// The name printSelf gives an up axis.
inline const char* upAxisName(int axis) {
    return axis == 1 ? "X" : axis == 2 ? "Y" : "Z";
}

} // namespace trefoil
