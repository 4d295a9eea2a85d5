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

// What is drawn of each mesh: the lit surface, and the views of how its tube is made, drawn over
// the surface or, with the surface off, instead of it.
struct ViewSettings {
    bool surface = true;
    bool path = false;      // the curve the tube follows
    bool rings = false;     // the cross-section ring at every sector
    bool normals = false;   // the vertex normals as short lines
    bool seam = false;      // where the first ring meets the last
    bool wireframe = false; // the mesh's edges
    bool anyLines() const { return path || rings || normals || seam || wireframe; }
    bool operator==(const ViewSettings&) const = default;
};

struct SceneSettings {
    int fillMode; // 0 filled, 1 lines, 2 points; other values are refused
    bool showTorus;
    float modelAngleX; // degrees, unbounded as a mouse drag leaves them, but finite
    float modelAngleY;
    float viewDistance; // unbounded as a right drag leaves it, but finite
    ViewSettings views{};
    bool operator==(const SceneSettings&) const = default;
};

// The coarse flat-shaded knot on the left.
constexpr KnotSettings FLAT_KNOT_START{1.0f, 0.5f, 0.2f, 3, 60, 6, false, 0, 3, false};
// The fine smooth-shaded knot in the middle and, textured, on the right.
constexpr KnotSettings SMOOTH_KNOT_START{1.0f, 0.5f, 0.2f, 3, 180, 18, true, 0, 3, false};
constexpr TorusSettings TORUS_START{1.0f, 0.5f, 36, 18, true, 3};
// Filled, torus shown, unturned, 5 units in front of the eye, the surfaces only.
constexpr SceneSettings SCENE_START{0, true, 0, 0, 5};

} // namespace trefoil
