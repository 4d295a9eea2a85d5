#include <trefoilknots/geometry/TrefoilKnot.h>

#include <trefoilknots/geometry/MeshOperations.h>
#include <trefoilknots/geometry/UpAxis.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>

namespace trefoil {

namespace {
// The floats nearest to 2*pi and pi: every angle of the mesh is derived from these, so the
// results do not depend on how a double constant would have been rounded.
constexpr float TWO_PI = 6.2831855f;
constexpr float PI = 3.1415927f;
// Closing angles closer to zero than this are left alone: the rings already meet.
constexpr float MIN_TWIST = 0.017f;

// Places `count` cross-section points in the frame of a path point: the side vector S lies in
// the XY plane, across the tangent T, and U = T x S completes the frame (unit length already,
// as T and S are perpendicular unit vectors). out(i, point) stores point i; it may write over
// `in`.
template <class Output>
void placeInFrame(const Vector3 origin, const Vector3 tangent, const Vector3* in, std::size_t count,
                  Output out) {
    // A tangent along Z gives zero side vectors and collapses the ring onto its path point;
    // the knots' curves never point straight up at a sample.
    const Vector3 side = Vector3(0.0f, 0.0f, 1.0f).cross(tangent).normalize();
    const Vector3 up = tangent.cross(side);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 c = in[i];
        out(i, origin + side * c.x + up * c.y + tangent * c.z);
    }
}

bool isZero(const Vector3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// The unit normal of the quad c1 c2 c3 c4 (its first triangle c1 c2 c3 counter-clockwise seen
// from outside) around the path from p1 to p3. A tube thin next to its distance from the origin
// has neighbouring points that round together, so the triangle can be a line; then the
// direction from the path to the quad, which the tube's width keeps clear of zero.
Vector3 computeFaceNormal(const Vector3& c1, const Vector3& c2, const Vector3& c3,
                          const Vector3& c4, const Vector3& p1, const Vector3& p3) {
    const Vector3 normal = Vector3::faceNormal(c1, c2, c3);
    if (!isZero(normal))
        return normal;
    return ((c1 - p1) + (c2 - p1) + (c3 - p3) + (c4 - p3)).normalize();
}

void put(float* list, std::size_t vertex, const Vector3& value) {
    list[3 * vertex] = value.x;
    list[3 * vertex + 1] = value.y;
    list[3 * vertex + 2] = value.z;
}

void putTexCoord(float* list, std::size_t vertex, float s, float t) {
    list[2 * vertex] = s;
    list[2 * vertex + 1] = t;
}

// Two triangles, counter-clockwise seen from outside, and two wireframe edges of the quad whose
// corners are c1 = (ring k, point i), c2 = (k, i + 1), c3 = (k + 1, i), c4 = (k + 1, i + 1).
void putQuad(unsigned int* triangles, unsigned int* lines, unsigned int c1, unsigned int c2,
             unsigned int c3, unsigned int c4) {
    triangles[0] = c1;
    triangles[1] = c2;
    triangles[2] = c3;
    triangles[3] = c3;
    triangles[4] = c2;
    triangles[5] = c4;
    lines[0] = c1;
    lines[1] = c2;
    lines[2] = c1;
    lines[3] = c3;
}
} // namespace

TrefoilKnot::TrefoilKnot(float majorRadius, float minorRadius, float tubeRadius, int leavesCount,
                         int sectorCount, int sideCount, bool smooth, int upAxis, int tubeMode)
    : interleavedStride(32) {
    set(majorRadius, minorRadius, tubeRadius, leavesCount, sectorCount, sideCount, smooth, upAxis,
        tubeMode);
}

void TrefoilKnot::set(float majorRadius, float minorRadius, float tubeRadius, int leavesCount,
                      int sectorCount, int sideCount, bool smooth, int upAxis, int tubeMode) {
    if (majorRadius > 0.0f)
        this->majorRadius = majorRadius;
    if (minorRadius > 0.0f)
        this->minorRadius = minorRadius;
    if (tubeRadius > 0.0f)
        this->tubeRadius = tubeRadius;
    this->smooth = smooth;
    this->leavesCount = std::max(leavesCount, LEAST_LEAVES);
    this->sectorCount = std::max(sectorCount, LEAST_SECTORS);
    this->sideCount = std::max(sideCount, LEAST_SIDES);
    this->upAxis = (upAxis >= 1 && upAxis <= 3) ? upAxis : 3;
    this->tubeMode = tubeMode == 1 ? 1 : 0;
    rebuild();
}

void TrefoilKnot::setMajorRadius(float radius) {
    if (radius == majorRadius)
        return;
    if (radius > 0.0f)
        majorRadius = radius;
    rebuild();
}

void TrefoilKnot::setMinorRadius(float radius) {
    if (radius == minorRadius)
        return;
    if (radius > 0.0f)
        minorRadius = radius;
    rebuild();
}

void TrefoilKnot::setTubeRadius(float radius) {
    if (radius == tubeRadius)
        return;
    if (radius > 0.0f)
        tubeRadius = radius;
    rebuild();
}

void TrefoilKnot::setLeavesCount(int count) {
    if (count == leavesCount)
        return;
    leavesCount = std::max(count, LEAST_LEAVES);
    rebuild();
}

void TrefoilKnot::setSectorCount(int count) {
    if (count == sectorCount)
        return;
    sectorCount = std::max(count, LEAST_SECTORS);
    rebuild();
}

void TrefoilKnot::setSideCount(int count) {
    if (count == sideCount)
        return;
    sideCount = std::max(count, LEAST_SIDES);
    rebuild();
}

void TrefoilKnot::setSmooth(bool smooth) {
    if (smooth == this->smooth)
        return;
    this->smooth = smooth;
    rebuild();
}

void TrefoilKnot::setTubeMode(int mode) {
    if (mode == tubeMode || (mode != 0 && mode != 1))
        return;
    tubeMode = mode;
    rebuild();
}

void TrefoilKnot::setUpAxis(int axis) {
    if (axis == upAxis || axis < 1 || axis > 3)
        return;
    changeUpAxis(upAxis, axis);
    upAxis = axis;
}

void TrefoilKnot::rebuild() {
    clearArrays();
    buildPath();
    buildCircle();
    if (smooth)
        buildVerticesSmooth();
    else
        buildVerticesFlat();
    buildInterleavedVertices();
    // The builders make the knot with its own axis along Z; the up axis is turned afterwards.
    if (upAxis != 3)
        changeUpAxis(3, upAxis);
}

void TrefoilKnot::clearArrays() {
    // clear() keeps the capacity: the N key rebuilds with the same sizes, without allocating.
    // The output lists are resized by sizeOutputs instead of emptied: the writers overwrite
    // every element, and growing an emptied list would first fill it with zeros.
    pathPoints.clear();
    pathIndices.clear();
    pathTangents.clear();
    circlePoints.clear();
}

// The curve and its tangents.
void TrefoilKnot::buildPath() {
    const int n = sectorCount;
    const float step = TWO_PI / (float)n;
    for (int i = 0; i <= n; ++i) {
        const float t = (float)i * step;
        const float lobeAngle = (float)(leavesCount - 1) * t;
        pathPoints.emplace_back(minorRadius * std::sin(t) - majorRadius * std::sin(lobeAngle),
                                majorRadius * std::cos(lobeAngle) + minorRadius * std::cos(t),
                                minorRadius * std::sin((float)leavesCount * t));
    }
    for (int i = 0; i < n; ++i) {
        pathIndices.push_back((unsigned int)i);
        pathIndices.push_back((unsigned int)i + 1);
    }
    // The last sample is 2*pi only up to rounding; the tube must close without a gap.
    const std::vector<Vector3>& p = pathPoints;
    pathPoints[(std::size_t)n] = p[0];

    // The sum of the segments before and after each point, wrapping across the seam, so that
    // tangent n equals tangent 0.
    for (int j = 0; j <= n; ++j) {
        const Vector3 before = j == 0 ? p[(std::size_t)n] - p[(std::size_t)n - 1] : p[j] - p[j - 1];
        const Vector3 after = j == n ? p[1] - p[0] : p[j + 1] - p[j];
        pathTangents.push_back((before + after).normalize());
    }
}

// The cross-section.
void TrefoilKnot::buildCircle() {
    // Point m is computed, not copied: it repeats point 0 only up to rounding.
    for (int i = 0; i <= sideCount; ++i)
        circlePoints.push_back(crossSectionPoint(i));
}

Vector3 TrefoilKnot::crossSectionPoint(int i) const {
    const float theta = (float)i * (TWO_PI / (float)sideCount);
    return {tubeRadius * std::cos(theta), tubeRadius * std::sin(theta), 0.0f};
}

// The rings. Transform mode orients every ring by its own tangent. Project mode carries ring 0
// along the curve, so that the tube does not roll where the tangent turns about Z, and pays
// for it with a twist that correctTwist takes out afterwards.
void TrefoilKnot::buildRings() {
    const std::size_t ringSize = circlePoints.size();
    rings.resize(((std::size_t)sectorCount + 1) * ringSize);
    if (tubeMode == 0) {
        placeFirstRing();
        for (std::size_t i = 0; i < ringSize; ++i)
            rings.set(i, circlePoints[i]);
        for (int k = 1; k <= sectorCount; ++k)
            projectRing(k);
    } else {
        for (int k = 0; k <= sectorCount; ++k)
            transformRing(k);
    }
}

void TrefoilKnot::transformRing(int k) {
    const std::size_t ringSize = circlePoints.size();
    const std::size_t first = (std::size_t)k * ringSize;
    placeInFrame(pathPoints[(std::size_t)k], pathTangents[(std::size_t)k], circlePoints.data(),
                 ringSize, [&](std::size_t i, const Vector3& p) { rings.set(first + i, p); });
}

void TrefoilKnot::placeFirstRing() {
    placeInFrame(pathPoints[0], pathTangents[0], circlePoints.data(), circlePoints.size(),
                 [&](std::size_t i, const Vector3& p) { circlePoints[i] = p; });
}

void TrefoilKnot::projectRing(int k) {
    const std::size_t ringSize = circlePoints.size();
    const Vector3 target = pathPoints[(std::size_t)k];
    const Vector3 segment = target - pathPoints[(std::size_t)k - 1];
    const Vector3 planeNormal = pathTangents[(std::size_t)k];
    const float planeOffset = planeNormal.dot(target);
    const float along = planeNormal.dot(segment);
    const std::size_t from = ((std::size_t)k - 1) * ringSize;
    const std::size_t to = from + ringSize;
    // Each point moves parallel to the segment until it meets the plane.
    for (std::size_t i = 0; i < ringSize; ++i) {
        const Vector3 q = rings[from + i];
        rings.set(to + i, q + segment * ((planeOffset - planeNormal.dot(q)) / along));
    }
    // Where the segment runs nearly across the tangent, as on a curve sampled too coarsely for
    // its leaves, the slide stretches or squashes the ring by the inverse of a small cosine,
    // and that compounds from ring to ring into coordinates without bound, or into points on
    // the path with no direction for their normals. Such a ring is carried over rigidly
    // instead, and if even that has drifted out of reach (rounding, on the thinnest tubes), it
    // is placed afresh in its own frame, as Transform mode places it.
    if (ringInReach(k))
        return;
    reflectRing(k);
    if (ringInReach(k))
        return;
    for (std::size_t i = 0; i < ringSize; ++i) {
        const Vector3 c = crossSectionPoint((int)i);
        placeInFrame(target, planeNormal, &c, 1,
                     [&](std::size_t, const Vector3& p) { rings.set(to + i, p); });
    }
}

bool TrefoilKnot::ringInReach(int k) const {
    const std::size_t ringSize = circlePoints.size();
    const Vector3 centre = pathPoints[(std::size_t)k];
    // In double, where the squares of the smallest and largest radii neither underflow nor
    // overflow; written so that a point that is not finite fails.
    const double most = (double)MOST_RING_STRETCH * tubeRadius;
    const double least = (double)tubeRadius / MOST_RING_STRETCH;
    for (std::size_t v = (std::size_t)k * ringSize; v < ((std::size_t)k + 1) * ringSize; ++v) {
        const Vector3 e = rings[v] - centre;
        const double squared = (double)e.x * e.x + (double)e.y * e.y + (double)e.z * e.z;
        if (!(squared >= least * least && squared <= most * most))
            return false;
    }
    return true;
}

namespace {
// A unit vector across v (unit length): v crossed with the axis along which v is shortest.
Vector3 across(const Vector3& v) {
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    const Vector3 axis = ax <= ay && ax <= az ? Vector3(1.0f, 0.0f, 0.0f)
                         : ay <= az           ? Vector3(0.0f, 1.0f, 0.0f)
                                              : Vector3(0.0f, 0.0f, 1.0f);
    return v.cross(axis).normalize();
}

// The mirror image of v in the plane through the origin across the unit vector u.
Vector3 mirror(const Vector3& v, const Vector3& u) {
    return v - u * (2.0f * u.dot(v));
}
} // namespace

void TrefoilKnot::reflectRing(int k) {
    const std::size_t ringSize = circlePoints.size();
    const Vector3 start = pathPoints[(std::size_t)k - 1];
    const Vector3 target = pathPoints[(std::size_t)k];
    const Vector3 startTangent = pathTangents[(std::size_t)k - 1];
    // Two mirrors, one across the segment and one that then brings the mirrored tangent onto
    // tangent k, make a rotation that turns as little about the curve as a slide would. Either
    // mirror may be any plane holding what it must keep when its direction is zero; two mirrors
    // always, so that the ring is turned and never turned inside out.
    Vector3 first = target - start;
    first.normalize();
    if (isZero(first))
        first = across(startTangent);
    Vector3 second = pathTangents[(std::size_t)k] - mirror(startTangent, first);
    second.normalize();
    if (isZero(second))
        second = across(pathTangents[(std::size_t)k]);
    const std::size_t from = ((std::size_t)k - 1) * ringSize;
    const std::size_t to = from + ringSize;
    for (std::size_t i = 0; i < ringSize; ++i)
        rings.set(to + i, target + mirror(mirror(rings[from + i] - start, first), second));
}

// The twist correction.
void TrefoilKnot::correctTwist() {
    const int n = sectorCount;
    const float phi = measureClosingAngle();
    closingAngle = phi;
    twistStep = 0.0f;
    const bool ringsMeet = phi > -MIN_TWIST && phi < MIN_TWIST;
    if (!ringsMeet) {
        // Turn the short way round: back by phi, or forward by what is missing to 2*pi. Ring k
        // takes k shares, so ring n would take the whole turn and meet ring 0.
        twistStep = phi <= PI ? -phi / (float)n : (TWO_PI - phi) / (float)n;
        float angle = 0.0f;
        for (int k = 1; k < n; ++k) {
            angle += twistStep;
            turnRing(k, angle);
        }
    }
    // Ring n is ring 0 again, exactly, so that the tube closes without a seam.
    const std::size_t ringSize = circlePoints.size();
    const std::size_t lastRing = (std::size_t)n * ringSize;
    for (std::size_t i = 0; i < ringSize; ++i) {
        rings.set(lastRing + i, rings[i]);
        if (smooth)
            ringNormals.set(lastRing + i, ringNormals[i]);
    }
}

float TrefoilKnot::measureClosingAngle() const {
    const Vector3& start = pathPoints[0];
    Vector3 first = rings[0] - start;
    Vector3 last = rings[(std::size_t)sectorCount * circlePoints.size()] - start;
    first.normalize();
    last.normalize();
    // The arc tangent runs in double so that phi near 0 and near 2*pi is told apart reliably;
    // pi is the float constant widened, as everywhere else in the mesh.
    const double y = -(double)first.cross(last).dot(pathTangents[0]);
    const double x = -(double)first.dot(last);
    return (float)(std::atan2(y, x) + (double)PI);
}

void TrefoilKnot::turnRing(int k, float angle) {
    const std::size_t ringSize = circlePoints.size();
    const Vector3 centre = pathPoints[(std::size_t)k];
    const Vector3 axis = pathTangents[(std::size_t)k];
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Rodrigues' rotation about the tangent through the path point; normals turn the same way,
    // without the translation.
    const std::size_t first = (std::size_t)k * ringSize;
    for (std::size_t v = first; v < first + ringSize; ++v) {
        const Vector3 e = rings[v] - centre;
        rings.set(v, centre + e * c + axis.cross(e) * s + axis * (axis.dot(e) * (1.0f - c)));
    }
    if (!smooth)
        return;
    for (std::size_t v = first; v < first + ringSize; ++v) {
        const Vector3 e = ringNormals[v];
        ringNormals.set(v, e * c + axis.cross(e) * s + axis * (axis.dot(e) * (1.0f - c)));
    }
}

void TrefoilKnot::sizeOutputs(std::size_t vertexCount, std::size_t quadCount) {
    vertices.resize(vertexCount * 3);
    normals.resize(vertexCount * 3);
    texCoords.resize(vertexCount * 2);
    indices.resize(quadCount * 6);
    lineIndices.resize(quadCount * 4);
}

// The smooth writer: the rings' points are the vertices, shared by the four quads around them.
void TrefoilKnot::buildVerticesSmooth() {
    const int n = sectorCount;
    const int m = sideCount;
    const std::size_t ringSize = (std::size_t)m + 1;
    buildRings();
    // The normal points from the path point to the ring point, taken before the twist turn.
    ringNormals.resize(rings.size());
    for (int k = 0; k <= n; ++k) {
        for (std::size_t i = 0; i < ringSize; ++i) {
            const std::size_t v = (std::size_t)k * ringSize + i;
            ringNormals.set(v, (rings[v] - pathPoints[(std::size_t)k]).normalize());
        }
    }
    if (tubeMode == 0)
        correctTwist();

    sizeOutputs(rings.size(), (std::size_t)n * m);
    for (std::size_t v = 0; v < rings.size(); ++v) {
        put(vertices.data(), v, rings[v]);
        put(normals.data(), v, ringNormals[v]);
    }
    // The texture coordinates in a loop of their own: it runs over contiguous pairs, so the
    // divisions for t are done several at a time.
    for (int k = 0; k <= n; ++k) {
        const float s = (float)k / (float)n;
        const std::size_t first = (std::size_t)k * ringSize;
        for (int i = 0; i <= m; ++i)
            putTexCoord(texCoords.data(), first + (std::size_t)i, s, (float)i / (float)m);
    }
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < m; ++i) {
            const std::size_t quad = (std::size_t)k * m + (std::size_t)i;
            const auto k1 = (unsigned int)(k * (m + 1) + i);
            const auto k2 = k1 + (unsigned int)m + 1;
            putQuad(&indices[quad * 6], &lineIndices[quad * 4], k1, k1 + 1, k2, k2 + 1);
        }
    }
}

// The flat writer: four vertices of its own per quad, all carrying the quad's face normal.
void TrefoilKnot::buildVerticesFlat() {
    const int n = sectorCount;
    const int m = sideCount;
    const std::size_t ringSize = (std::size_t)m + 1;
    buildRings();
    if (tubeMode == 0)
        correctTwist();

    sizeOutputs((std::size_t)n * m * 4, (std::size_t)n * m);
    for (int k = 0; k < n; ++k) {
        const float s1 = (float)k / (float)n;
        const float s2 = (float)(k + 1) / (float)n;
        for (int i = 0; i < m; ++i) {
            const float t1 = (float)i / (float)m;
            const float t2 = (float)(i + 1) / (float)m;
            const std::size_t c1 = (std::size_t)k * ringSize + (std::size_t)i;
            const std::size_t c3 = c1 + ringSize;
            const Vector3 normal =
                computeFaceNormal(rings[c1], rings[c1 + 1], rings[c3], rings[c3 + 1],
                                  pathPoints[(std::size_t)k], pathPoints[(std::size_t)k + 1]);
            const std::size_t quad = (std::size_t)k * m + (std::size_t)i;
            const std::size_t b = quad * 4;
            put(vertices.data(), b, rings[c1]);
            put(vertices.data(), b + 1, rings[c1 + 1]);
            put(vertices.data(), b + 2, rings[c3]);
            put(vertices.data(), b + 3, rings[c3 + 1]);
            for (std::size_t corner = 0; corner < 4; ++corner)
                put(normals.data(), b + corner, normal);
            putTexCoord(texCoords.data(), b, s1, t1);
            putTexCoord(texCoords.data(), b + 1, s1, t2);
            putTexCoord(texCoords.data(), b + 2, s2, t1);
            putTexCoord(texCoords.data(), b + 3, s2, t2);
            const auto first = (unsigned int)b;
            putQuad(&indices[quad * 6], &lineIndices[quad * 4], first, first + 1, first + 2,
                    first + 3);
        }
    }
}

void TrefoilKnot::buildInterleavedVertices() {
    interleaveMesh(vertices, normals, texCoords, interleavedVertices);
}

// The up-axis turn.
void TrefoilKnot::changeUpAxis(int from, int to) {
    turnMeshUpAxis(vertices, normals, interleavedVertices, from, to);
    for (Vector3& p : pathPoints)
        turnUpAxis(p.x, p.y, p.z, from, to);
}

void TrefoilKnot::reverseNormals() {
    turnMeshInsideOut(normals, interleavedVertices, indices);
}

void TrefoilKnot::printSelf() const {
    std::cout << "===== TrefoilKnot =====\n"
              << "  Major Radius: " << majorRadius << "\n"
              << "  Minor Radius: " << minorRadius << "\n"
              << "   Tube Radius: " << tubeRadius << "\n"
              << "  Leaves Count: " << leavesCount << "\n"
              << "  Sector Count: " << sectorCount << "\n"
              << "    Side Count: " << sideCount << "\n"
              << "Smooth Shading: " << (smooth ? "true" : "false") << "\n"
              << "       Up Axis: " << upAxisName(upAxis) << "\n"
              << "     Tube Mode: " << (tubeMode != 0 ? "Transform" : "Project") << "\n"
              << "Triangle Count: " << getTriangleCount() << "\n"
              << "   Index Count: " << getIndexCount() << "\n"
              << "  Vertex Count: " << getVertexCount() << "\n"
              << "  Normal Count: " << getNormalCount() << "\n"
              << "TexCoord Count: " << getTexCoordCount() << std::endl;
}

} // namespace trefoil
