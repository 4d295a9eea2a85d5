#include <trefoilknots/app/TubeFrames.h>

#include <cmath>

namespace trefoil {

namespace {

Vector3 unit(Vector3 v) {
    const float length = std::sqrt(v.dot(v));
    return length > 0 ? Vector3(v.x / length, v.y / length, v.z / length) : Vector3();
}

// `v` without its part along the unit vector `t`, made unit.
Vector3 squareTo(const Vector3& v, const Vector3& t) {
    return unit(v - t * v.dot(t));
}

} // namespace

// The tangent at point k of the closed path whose last point repeats the first, from the
// neighbours on either side, which wrap around that point.
Vector3 TubeFrames::tangent(const std::vector<Vector3>& path, std::size_t k) {
    if (path.size() < 3) {
        return Vector3();
    }
    const std::size_t distinct = path.size() - 1;
    k %= distinct;
    return unit(path[(k + 1) % distinct] - path[(k + distinct - 1) % distinct]);
}

void TubeFrames::builderFrames(const std::vector<Vector3>& path,
                               const std::vector<Vector3>& firstRingPoints,
                               std::vector<RingFrame>& out) {
    out.resize(path.size());
    for (std::size_t k = 0; k < path.size(); ++k) {
        RingFrame& f = out[k];
        f.origin = path[k];
        f.tangent = tangent(path, k);
        const Vector3 towards =
            k < firstRingPoints.size() ? firstRingPoints[k] - path[k] : Vector3();
        f.first = squareTo(towards, f.tangent);
        f.second = f.tangent.cross(f.first);
    }
}

float TubeFrames::rotationMinimisingFrames(const std::vector<Vector3>& path,
                                           const Vector3& firstAxis, std::vector<RingFrame>& out) {
    out.resize(path.size());
    if (path.empty()) {
        return 0;
    }
    Vector3 r = squareTo(firstAxis, tangent(path, 0));
    for (std::size_t k = 0; k < path.size(); ++k) {
        RingFrame& f = out[k];
        f.origin = path[k];
        f.tangent = tangent(path, k);
        f.first = r;
        f.second = f.tangent.cross(f.first);
        if (k + 1 == path.size()) {
            break;
        }
        // Reflect the frame in the plane between the two points, then in the plane that takes
        // the reflected tangent onto the next one.
        const Vector3 v1 = path[k + 1] - path[k];
        const float c1 = v1.dot(v1);
        if (c1 == 0) {
            continue;
        }
        const Vector3 rL = r - v1 * (2 / c1 * v1.dot(r));
        const Vector3 next = tangent(path, k + 1);
        const Vector3 tL = f.tangent - v1 * (2 / c1 * v1.dot(f.tangent));
        const Vector3 v2 = next - tL;
        const float c2 = v2.dot(v2);
        r = squareTo(c2 > 0 ? rL - v2 * (2 / c2 * v2.dot(rL)) : rL, next);
    }
    // The last frame sits where the first did: how far it has turned about the tangent.
    const RingFrame& start = out.front();
    const Vector3& end = out.back().first;
    const float angle = std::atan2(start.tangent.dot(start.first.cross(end)), start.first.dot(end));
    float degrees = angle * 180 / 3.14159265f;
    if (degrees < 0) {
        degrees += 360;
    }
    return degrees >= 360 ? 0 : degrees;
}

} // namespace trefoil
