#include "geometry/TrefoilKnot.h"

#include "geometry/UpAxis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>

namespace {
// The floats nearest to 2*pi and pi: every angle of the mesh is derived from these, so the
// results do not depend on how a double constant would have been rounded.
constexpr float TWO_PI = 6.2831855f;
constexpr float PI = 3.1415927f;
// Closing angles closer to zero than this are left alone: the rings already meet.
constexpr float MIN_TWIST = 0.017f;

// Vector3::normalize, with the same arithmetic (one reciprocal, three products) so the result
// is bit for bit the same, but inlined: it runs once per vertex, and the call kept the
// compiler from overlapping one vertex's square root and division with the next vertex's.
inline void normalizeInline(Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > VECTOR_EPSILON) {
        const float inv = 1.0f / length;
        v.x *= inv;
        v.y *= inv;
        v.z *= inv;
    }
}

// Rodrigues' rotation of `count` points, `STRIDE` floats apart, by the angle whose cosine and
// sine are c and s about `axis` through `centre` (TRANSLATE) or through the origin (normals).
// The same operations in the same order as the Vector3 expression
//   centre + e * c + axis.cross(e) * s + axis * (axis.dot(e) * (1 - c)),  e = v - centre,
// written out on plain floats so that the compiler can keep the ring's constants in registers
// and overlap the points.
template <int STRIDE, bool TRANSLATE>
void rotateRing(float* __restrict points, std::size_t count, const Vector3& centre,
                const Vector3& axis, float c, float s, float oneMinusC) {
    const float ox = centre.x, oy = centre.y, oz = centre.z;
    const float ax = axis.x, ay = axis.y, az = axis.z;
    for (std::size_t i = 0; i < count; ++i) {
        float* v = points + i * STRIDE;
        const float ex = TRANSLATE ? v[0] - ox : v[0];
        const float ey = TRANSLATE ? v[1] - oy : v[1];
        const float ez = TRANSLATE ? v[2] - oz : v[2];
        const float crossX = ay * ez - az * ey;
        const float crossY = az * ex - ax * ez;
        const float crossZ = ax * ey - ay * ex;
        const float along = (ax * ex + ay * ey + az * ez) * oneMinusC;
        if (TRANSLATE) {
            v[0] = ox + ex * c + crossX * s + ax * along;
            v[1] = oy + ey * c + crossY * s + ay * along;
            v[2] = oz + ez * c + crossZ * s + az * along;
        } else {
            v[0] = ex * c + crossX * s + ax * along;
            v[1] = ey * c + crossY * s + ay * along;
            v[2] = ez * c + crossZ * s + az * along;
        }
    }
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
    this->leavesCount = std::max(leavesCount, 2);
    this->sectorCount = std::max(sectorCount, 18);
    this->sideCount = std::max(sideCount, 2);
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
    leavesCount = std::max(count, 2);
    rebuild();
}

void TrefoilKnot::setSectorCount(int count) {
    if (count == sectorCount)
        return;
    sectorCount = std::max(count, 18);
    rebuild();
}

void TrefoilKnot::setSideCount(int count) {
    if (count == sideCount)
        return;
    sideCount = std::max(count, 2);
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
    if (upAxis != 3)
        changeUpAxis(3, upAxis);
}

void TrefoilKnot::clearArrays() {
    // clear() keeps the capacity: the N key rebuilds with the same sizes, without allocating.
    vertices.clear();
    normals.clear();
    texCoords.clear();
    indices.clear();
    lineIndices.clear();
    pathPoints.clear();
    pathIndices.clear();
    pathTangents.clear();
    circlePoints.clear();
}

void TrefoilKnot::buildPath() {
    const int n = sectorCount;
    const float step = TWO_PI / (float)n;
    const float lobe = (float)(leavesCount - 1);
    const float height = (float)leavesCount;
    pathPoints.reserve((std::size_t)n + 1);
    pathIndices.reserve(2 * (std::size_t)n);
    pathTangents.reserve((std::size_t)n + 1);
    for (int i = 0; i <= n; ++i) {
        const float t = (float)i * step;
        const float lt = lobe * t;
        const float x = minorRadius * std::sin(t) - majorRadius * std::sin(lt);
        const float y = majorRadius * std::cos(lt) + minorRadius * std::cos(t);
        const float z = minorRadius * std::sin(height * t);
        pathPoints.emplace_back(x, y, z);
        if (i < n) {
            pathIndices.push_back((unsigned int)i);
            pathIndices.push_back((unsigned int)i + 1);
        }
    }
    // The last sample is 2*pi only up to rounding; the tube must close without a gap.
    pathPoints[(std::size_t)n] = pathPoints[0];

    // Central differences, wrapping across the seam, so that tangent n equals tangent 0.
    const std::vector<Vector3>& p = pathPoints;
    for (int j = 0; j <= n; ++j) {
        const Vector3 a = j == 0 ? p[(std::size_t)n] - p[(std::size_t)n - 1] : p[j] - p[j - 1];
        const Vector3 b = j == n ? p[1] - p[0] : p[j + 1] - p[j];
        Vector3 tangent = a + b;
        pathTangents.push_back(tangent.normalize());
    }
}

void TrefoilKnot::buildCircle() {
    const int m = sideCount;
    const float step = TWO_PI / (float)m;
    circlePoints.reserve((std::size_t)m + 1);
    // Point m is computed, not copied: it repeats point 0 only up to rounding.
    for (int i = 0; i <= m; ++i) {
        const float theta = (float)i * step;
        circlePoints.emplace_back(tubeRadius * std::cos(theta), tubeRadius * std::sin(theta), 0.0f);
    }
}

void TrefoilKnot::transformRing(int k, Vector3* ring) const {
    const Vector3& origin = pathPoints[(std::size_t)k];
    const Vector3& tangent = pathTangents[(std::size_t)k];
    // A tangent along Z gives zero side vectors and collapses the ring; the knots' curves
    // never point straight up at a sample.
    Vector3 side = Vector3(0.0f, 0.0f, 1.0f).cross(tangent);
    side.normalize();
    const Vector3 up = tangent.cross(side);
    const std::size_t count = circlePoints.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 c = circlePoints[i];
        ring[i] = origin + side * c.x + up * c.y + tangent * c.z;
    }
}

void TrefoilKnot::placeFirstRing() {
    transformRing(0, circlePoints.data());
}

void TrefoilKnot::projectRing(int k) {
    const Vector3& target = pathPoints[(std::size_t)k];
    const Vector3 d = target - pathPoints[(std::size_t)k - 1];
    const Vector3& normal = pathTangents[(std::size_t)k];
    const float planeOffset = normal.dot(target);
    const float along = normal.dot(d);
    for (Vector3& q : circlePoints)
        q = q + d * ((planeOffset - normal.dot(q)) / along);
}

void TrefoilKnot::correctTwist(float* positions, int stride, float* normalsOut, int normalStride) {
    const int n = sectorCount;
    const std::size_t ringSize = (std::size_t)sideCount + 1;
    const Vector3& start = pathPoints[0];
    const Vector3& startTangent = pathTangents[0];
    const float* last = positions + (std::size_t)n * ringSize * stride;
    Vector3 a = Vector3(positions[0], positions[1], positions[2]) - start;
    Vector3 b = Vector3(last[0], last[1], last[2]) - start;
    a.normalize();
    b.normalize();
    // The arc tangent runs in double so that phi near 0 and near 2*pi is told apart reliably;
    // pi is the float constant widened, as everywhere else in the mesh.
    const double y = -(double)a.cross(b).dot(startTangent);
    const double x = -(double)a.dot(b);
    const float phi = (float)(std::atan2(y, x) + (double)PI);
    closingAngle = phi;
    twistStep = 0.0f;

    if (!(phi > -MIN_TWIST && phi < MIN_TWIST)) {
        // Turn the short way round: back by phi, or forward by what is missing to 2*pi.
        const float delta = phi <= PI ? -phi / (float)n : (TWO_PI - phi) / (float)n;
        twistStep = delta;
        float angle = 0.0f;
        for (int k = 1; k < n; ++k) {
            angle += delta;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            const float oneMinusC = 1.0f - c;
            const Vector3& centre = pathPoints[(std::size_t)k];
            const Vector3& axis = pathTangents[(std::size_t)k];
            float* ring = positions + (std::size_t)k * ringSize * stride;
            if (stride == 3)
                rotateRing<3, true>(ring, ringSize, centre, axis, c, s, oneMinusC);
            else
                rotateRing<5, true>(ring, ringSize, centre, axis, c, s, oneMinusC);
            if (normalsOut) {
                rotateRing<3, false>(normalsOut + (std::size_t)k * ringSize * normalStride,
                                     ringSize, centre, axis, c, s, oneMinusC);
            }
        }
    }

    // Even after the correction the last ring meets the first only up to rounding: copy it.
    float* lastRing = positions + (std::size_t)n * ringSize * stride;
    for (std::size_t i = 0; i < ringSize; ++i) {
        for (int c = 0; c < 3; ++c)
            lastRing[i * stride + c] = positions[i * stride + c];
    }
    if (normalsOut) {
        float* lastNormals = normalsOut + (std::size_t)n * ringSize * normalStride;
        for (std::size_t i = 0; i < ringSize; ++i) {
            for (int c = 0; c < 3; ++c)
                lastNormals[i * normalStride + c] = normalsOut[i * normalStride + c];
        }
    }
}

void TrefoilKnot::buildVerticesSmooth() {
    const int n = sectorCount;
    const int m = sideCount;
    const std::size_t vertexCount = ((std::size_t)n + 1) * ((std::size_t)m + 1);
    // Sized once and written through plain pointers, ring by ring, in the order the appends
    // would take: a per-vertex capacity check cost more than the vertex's arithmetic.
    vertices.resize(vertexCount * 3);
    normals.resize(vertexCount * 3);
    texCoords.resize(vertexCount * 2);
    indices.resize(6 * (std::size_t)n * m);
    lineIndices.resize(4 * (std::size_t)n * m);
    float* vertexOut = vertices.data();
    float* normalOut = normals.data();
    float* texCoordOut = texCoords.data();

    const bool project = tubeMode == 0;
    if (!project)
        ringPoints.resize((std::size_t)m + 1);
    const float nf = (float)n;
    const float mf = (float)m;
    for (int k = 0; k <= n; ++k) {
        const Vector3* ring;
        if (project) {
            if (k == 0)
                placeFirstRing();
            else
                projectRing(k);
            ring = circlePoints.data();
        } else {
            transformRing(k, ringPoints.data());
            ring = ringPoints.data();
        }
        const Vector3& centre = pathPoints[(std::size_t)k];
        const float s = (float)k / nf;
        for (int i = 0; i <= m; ++i) {
            const Vector3& v = ring[i];
            Vector3 normal = v - centre;
            normalizeInline(normal);
            vertexOut[0] = v.x;
            vertexOut[1] = v.y;
            vertexOut[2] = v.z;
            normalOut[0] = normal.x;
            normalOut[1] = normal.y;
            normalOut[2] = normal.z;
            texCoordOut[0] = s;
            texCoordOut[1] = (float)i / mf;
            vertexOut += 3;
            normalOut += 3;
            texCoordOut += 2;
        }
    }
    if (project)
        correctTwist(vertices.data(), 3, normals.data(), 3);

    unsigned int* triangleOut = indices.data();
    unsigned int* lineOut = lineIndices.data();
    for (int k = 0; k < n; ++k) {
        unsigned int k1 = (unsigned int)(k * (m + 1));
        unsigned int k2 = k1 + (unsigned int)m + 1;
        for (int i = 0; i < m; ++i, ++k1, ++k2, triangleOut += 6, lineOut += 4) {
            triangleOut[0] = k1;
            triangleOut[1] = k1 + 1;
            triangleOut[2] = k2;
            triangleOut[3] = k2;
            triangleOut[4] = k1 + 1;
            triangleOut[5] = k2 + 1;
            lineOut[0] = k1;
            lineOut[1] = k1 + 1;
            lineOut[2] = k1;
            lineOut[3] = k2;
        }
    }
}

void TrefoilKnot::buildVerticesFlat() {
    const int n = sectorCount;
    const int m = sideCount;
    const std::size_t ringSize = (std::size_t)m + 1;
    const std::size_t quadCount = (std::size_t)n * m;
    vertices.reserve(quadCount * 12);
    normals.reserve(quadCount * 12);
    texCoords.reserve(quadCount * 8);
    indices.reserve(quadCount * 6);
    lineIndices.reserve(quadCount * 4);

    // The shared grid of ring points (x, y, z, s, t), from which each quad takes its corners.
    constexpr int GRID_STRIDE = 5;
    gridPoints.resize(((std::size_t)n + 1) * ringSize * GRID_STRIDE);
    const bool project = tubeMode == 0;
    if (!project)
        ringPoints.resize(ringSize);
    const float nf = (float)n;
    const float mf = (float)m;
    float* record = gridPoints.data();
    for (int k = 0; k <= n; ++k) {
        const Vector3* ring;
        if (project) {
            if (k == 0)
                placeFirstRing();
            else
                projectRing(k);
            ring = circlePoints.data();
        } else {
            transformRing(k, ringPoints.data());
            ring = ringPoints.data();
        }
        const float s = (float)k / nf;
        for (int i = 0; i <= m; ++i, record += GRID_STRIDE) {
            record[0] = ring[i].x;
            record[1] = ring[i].y;
            record[2] = ring[i].z;
            record[3] = s;
            record[4] = (float)i / mf;
        }
    }
    if (project)
        correctTwist(gridPoints.data(), GRID_STRIDE, nullptr, 0);

    const float* grid = gridPoints.data();
    unsigned int base = 0;
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < m; ++i, base += 4) {
            // Corners: this ring and the next side, then the next ring.
            const float* c1 = grid + ((std::size_t)k * ringSize + i) * GRID_STRIDE;
            const float* c2 = c1 + GRID_STRIDE;
            const float* c3 = c1 + ringSize * GRID_STRIDE;
            const float* c4 = c3 + GRID_STRIDE;
            addVertex(c1[0], c1[1], c1[2]);
            addVertex(c2[0], c2[1], c2[2]);
            addVertex(c3[0], c3[1], c3[2]);
            addVertex(c4[0], c4[1], c4[2]);
            addTexCoord(c1[3], c1[4]);
            addTexCoord(c2[3], c2[4]);
            addTexCoord(c3[3], c3[4]);
            addTexCoord(c4[3], c4[4]);
            const Vector3 normal =
                computeFaceNormal(Vector3(c1[0], c1[1], c1[2]), Vector3(c2[0], c2[1], c2[2]),
                                  Vector3(c3[0], c3[1], c3[2]));
            for (int j = 0; j < 4; ++j)
                addNormal(normal.x, normal.y, normal.z);
            addIndices(base, base + 1, base + 2);
            addIndices(base + 2, base + 1, base + 3);
            lineIndices.push_back(base);
            lineIndices.push_back(base + 1);
            lineIndices.push_back(base);
            lineIndices.push_back(base + 2);
        }
    }
}

Vector3 TrefoilKnot::computeFaceNormal(const Vector3& v1, const Vector3& v2, const Vector3& v3) {
    // A degenerate quad keeps its near-zero cross product rather than an arbitrary direction.
    Vector3 normal = (v2 - v1).cross(v3 - v1);
    normal.normalize();
    return normal;
}

void TrefoilKnot::buildInterleavedVertices() {
    interleavedVertices.clear();
    const std::size_t count = vertices.size() / 3;
    // Sized once and filled through plain pointers: a tight loop the compiler can schedule.
    interleavedVertices.resize(count * 8);
    const float* v = vertices.data();
    const float* nv = normals.data();
    const float* t = texCoords.data();
    float* out = interleavedVertices.data();
    for (std::size_t i = 0; i < count; ++i, v += 3, nv += 3, t += 2, out += 8) {
        out[0] = v[0];
        out[1] = v[1];
        out[2] = v[2];
        out[3] = nv[0];
        out[4] = nv[1];
        out[5] = nv[2];
        out[6] = t[0];
        out[7] = t[1];
    }
}

void TrefoilKnot::changeUpAxis(int from, int to) {
    const std::size_t count = vertices.size() / 3;
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &vertices[i * 3];
        float* nv = &normals[i * 3];
        turnUpAxis(v[0], v[1], v[2], from, to);
        turnUpAxis(nv[0], nv[1], nv[2], from, to);
        float* record = &interleavedVertices[i * 8];
        record[0] = v[0];
        record[1] = v[1];
        record[2] = v[2];
        record[3] = nv[0];
        record[4] = nv[1];
        record[5] = nv[2];
    }
    for (Vector3& p : pathPoints)
        turnUpAxis(p.x, p.y, p.z, from, to);
}

void TrefoilKnot::addVertex(float x, float y, float z) {
    vertices.push_back(x);
    vertices.push_back(y);
    vertices.push_back(z);
}

void TrefoilKnot::addNormal(float nx, float ny, float nz) {
    normals.push_back(nx);
    normals.push_back(ny);
    normals.push_back(nz);
}

void TrefoilKnot::addTexCoord(float s, float t) {
    texCoords.push_back(s);
    texCoords.push_back(t);
}

void TrefoilKnot::addIndices(unsigned int i1, unsigned int i2, unsigned int i3) {
    indices.push_back(i1);
    indices.push_back(i2);
    indices.push_back(i3);
}

void TrefoilKnot::reverseNormals() {
    for (float& value : normals)
        value = -value;
    for (std::size_t i = 0; i + 8 <= interleavedVertices.size(); i += 8) {
        interleavedVertices[i + 3] = -interleavedVertices[i + 3];
        interleavedVertices[i + 4] = -interleavedVertices[i + 4];
        interleavedVertices[i + 5] = -interleavedVertices[i + 5];
    }
    for (std::size_t i = 0; i + 3 <= indices.size(); i += 3)
        std::swap(indices[i], indices[i + 2]);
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
