#pragma once

namespace trefoil {

// The parameters of the three meshes and of the scene as plain values, and the values the
// program starts with: the meshes are built from these, and the panel's reset returns to them.

struct KnotSettings {
    float majorRadius; // finite and > 0; other values are refused (the knot keeps its own)
    float minorRadius;
    float tubeRadius;
    int leaves;  // KNOT_LEAVES_RANGE
    int sectors; // KNOT_SECTORS_RANGE
    int sides;   // KNOT_SIDES_RANGE
    bool smooth;
    int tubeMode; // 0 Project, 1 Transform; other values are refused
    int upAxis;   // 1 X, 2 Y, 3 Z; other values are refused
    bool insideOut;
    bool operator==(const KnotSettings&) const = default;
};

struct TorusSettings {
    float majorRadius; // finite and > 0, as for the knots
    float minorRadius;
    int sectors; // TORUS_SECTORS_RANGE
    int sides;   // TORUS_SIDES_RANGE
    bool smooth;
    int upAxis; // 1..3
    bool operator==(const TorusSettings&) const = default;
};

struct SceneSettings {
    int fillMode; // 0 filled, 1 lines, 2 points; other values are refused
    bool showTorus;
    float modelAngleX; // degrees, unbounded as a mouse drag leaves them, but finite
    float modelAngleY;
    float viewDistance; // unbounded as a right drag leaves it, but finite
    bool operator==(const SceneSettings&) const = default;
};

// The coarse flat-shaded knot on the left.
constexpr KnotSettings FLAT_KNOT_START{1.0f, 0.5f, 0.2f, 3, 60, 6, false, 0, 3, false};
// The fine smooth-shaded knot in the middle and, textured, on the right.
constexpr KnotSettings SMOOTH_KNOT_START{1.0f, 0.5f, 0.2f, 3, 180, 18, true, 0, 3, false};
constexpr TorusSettings TORUS_START{1.0f, 0.5f, 36, 18, true, 3};
// Filled, torus shown, unturned, 5 units in front of the eye.
constexpr SceneSettings SCENE_START{0, true, 0, 0, 5};

} // namespace trefoil
