#pragma once

#include <trefoilknots/math/Vector3.h>

#include <vector>

namespace trefoil {

// The frame each ring of a tube is set in: the path point, the unit tangent there and two unit
// axes across it, first x second = tangent. No GL.
struct RingFrame {
    Vector3 origin;
    Vector3 tangent;
    Vector3 first;
    Vector3 second;
};

class TubeFrames {
public:
    // The unit tangent at point k of the closed path (its last point a copy of the first), from
    // the neighbours on either side. Fewer than two distinct points give (0, 0, 0).
    static Vector3 tangent(const std::vector<Vector3>& path, std::size_t k);

    // `out` keeps its capacity: frames of a path of the same length allocate nothing.
    // The frames a built tube's rings lie in: at point k the axis towards ring k's first point,
    // made square to the tangent, and the second axis across both.
    static void builderFrames(const std::vector<Vector3>& path,
                              const std::vector<Vector3>& firstRingPoints,
                              std::vector<RingFrame>& out);

    // The rotation-minimising frames along the path (double reflection), starting from the
    // builder's frame at point 0: the frame that turns about the tangent as little as the path
    // lets it. Returns the angle, in degrees in [0, 360), by which the frame comes back turned
    // about the first tangent at the end of the closed path: the twist a tube built on it
    // would have to spread to close.
    static float rotationMinimisingFrames(const std::vector<Vector3>& path,
                                          const Vector3& firstAxis, std::vector<RingFrame>& out);
};

} // namespace trefoil
