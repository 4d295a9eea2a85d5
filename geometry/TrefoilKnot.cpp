#include "geometry/TrefoilKnot.h"

#include "geometry/MeshOperations.h"
#include "geometry/UpAxis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The floats nearest to 2*pi and pi: every angle of the mesh is derived from these, so the
// results do not depend on how a double constant would have been rounded.
constexpr float TWO_PI = 6.2831855f;
constexpr float PI = 3.1415927f;
// Closing angles closer to zero than this are left alone: the rings already meet.
constexpr float MIN_TWIST = 0.017f;

// Vector3::normalize, with the same arithmetic (one reciprocal, three products) so the result
// is bit for bit the same, but inlined.
inline void normalizeInline(float& x, float& y, float& z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length > VECTOR_EPSILON) {
        const float inv = 1.0f / length;
        x *= inv;
        y *= inv;
        z *= inv;
    }
}

// normalizeInline on `count` vectors held as coordinate arrays, four at a time where SSE2 is
// there (always on x86-64). The compiler cannot vectorise the scalar form by itself: std::sqrt
// may set errno, and the guarded division may not be moved out of its branch. The packed
// square root, division and products round exactly like the scalar ones, and the comparison
// picks per lane between the scaled and the unchanged vector, so the results are the same.
void normalizeAll(std::size_t count, float* __restrict x, float* __restrict y,
                  float* __restrict z) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 epsilon = _mm_set1_ps(VECTOR_EPSILON);
    const __m128 one = _mm_set1_ps(1.0f);
    for (; i + 4 <= count; i += 4) {
        const __m128 vx = _mm_loadu_ps(x + i);
        const __m128 vy = _mm_loadu_ps(y + i);
        const __m128 vz = _mm_loadu_ps(z + i);
        const __m128 squares =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(vx, vx), _mm_mul_ps(vy, vy)), _mm_mul_ps(vz, vz));
        const __m128 length = _mm_sqrt_ps(squares);
        const __m128 scale = _mm_cmpgt_ps(length, epsilon);
        // A lane too short to scale may divide by zero here; its result is not selected.
        const __m128 inv = _mm_div_ps(one, length);
        _mm_storeu_ps(x + i,
                      _mm_or_ps(_mm_and_ps(scale, _mm_mul_ps(vx, inv)), _mm_andnot_ps(scale, vx)));
        _mm_storeu_ps(y + i,
                      _mm_or_ps(_mm_and_ps(scale, _mm_mul_ps(vy, inv)), _mm_andnot_ps(scale, vy)));
        _mm_storeu_ps(z + i,
                      _mm_or_ps(_mm_and_ps(scale, _mm_mul_ps(vz, inv)), _mm_andnot_ps(scale, vz)));
    }
#endif
    for (; i < count; ++i)
        normalizeInline(x[i], y[i], z[i]);
}

// One ring's share of the twist correction: Rodrigues' rotation by the angle whose cosine and
// sine are c and s about the tangent `axis` through the path point `centre`. The operations
// and their order are those of the Vector3 expression
//   centre + e * c + axis.cross(e) * s + axis * (axis.dot(e) * (1 - c)),  e = v - centre,
// (for normals the same without centre), written on plain floats for the ring loops.
struct RingTurn {
    float ox, oy, oz;
    float ax, ay, az;
    float c, s, oneMinusC;

    // Turns the offset e of a point from the centre; adds the centre back when TRANSLATE.
    template <bool TRANSLATE>
    void apply(float ex, float ey, float ez, float& x, float& y, float& z) const {
        const float crossX = ay * ez - az * ey;
        const float crossY = az * ex - ax * ez;
        const float crossZ = ax * ey - ay * ex;
        const float along = (ax * ex + ay * ey + az * ez) * oneMinusC;
        if (TRANSLATE) {
            x = ox + ex * c + crossX * s + ax * along;
            y = oy + ey * c + crossY * s + ay * along;
            z = oz + ez * c + crossZ * s + az * along;
        } else {
            x = ex * c + crossX * s + ax * along;
            y = ey * c + crossY * s + ay * along;
            z = ez * c + crossZ * s + az * along;
        }
    }
};

// The ring loops take their arrays as restrict parameters: the compiler then knows that the
// arrays do not overlap and vectorises the loops without run-time overlap checks. They are kept
// out of line because g++ forgets the restrict promise when it inlines them, and then leaves
// some of them scalar.

// (x, y, z) - centre for `count` points.
[[gnu::noinline]] void offsetsFrom(std::size_t count, const Vector3 centre,
                                   const float* __restrict x, const float* __restrict y,
                                   const float* __restrict z, float* __restrict outX,
                                   float* __restrict outY, float* __restrict outZ) {
    for (std::size_t i = 0; i < count; ++i) {
        outX[i] = x[i] - centre.x;
        outY[i] = y[i] - centre.y;
        outZ[i] = z[i] - centre.z;
    }
}

// RingTurn::apply for `count` points: positions (TRANSLATE), whose offset from the centre it
// takes first, or normals.
// Both turns of a smooth ring in one loop, sharing the loads of the turn's constants.
[[gnu::noinline]] void turnWithNormals(std::size_t count, const RingTurn turn,
                                       const float* __restrict x, const float* __restrict y,
                                       const float* __restrict z, const float* __restrict nx,
                                       const float* __restrict ny, const float* __restrict nz,
                                       float* __restrict outX, float* __restrict outY,
                                       float* __restrict outZ, float* __restrict outNx,
                                       float* __restrict outNy, float* __restrict outNz) {
    for (std::size_t i = 0; i < count; ++i) {
        turn.apply<true>(x[i] - turn.ox, y[i] - turn.oy, z[i] - turn.oz, outX[i], outY[i], outZ[i]);
        turn.apply<false>(nx[i], ny[i], nz[i], outNx[i], outNy[i], outNz[i]);
    }
}

template <bool TRANSLATE>
[[gnu::noinline]] void turnAll(std::size_t count, const RingTurn turn, const float* __restrict x,
                               const float* __restrict y, const float* __restrict z,
                               float* __restrict outX, float* __restrict outY,
                               float* __restrict outZ) {
    for (std::size_t i = 0; i < count; ++i) {
        if (TRANSLATE)
            turn.apply<true>(x[i] - turn.ox, y[i] - turn.oy, z[i] - turn.oz, outX[i], outY[i],
                             outZ[i]);
        else
            turn.apply<false>(x[i], y[i], z[i], outX[i], outY[i], outZ[i]);
    }
}

// The attributes of a run of vertices, one array each.
struct VertexArrays {
    const float *x, *y, *z, *nx, *ny, *nz, *s, *t;
};

#if defined(__SSE2__)
// Four vertices, one attribute per vector, into both forms of the mesh: transposed into their
// records' two halves, [x y z nx] and [ny nz s t], from which the separate lists are stored.
// Only whole floats are moved, so the values are the same as one float at a time.
inline void writeFourVertices(__m128 x, __m128 y, __m128 z, __m128 nx, __m128 ny, __m128 nz,
                              __m128 s, __m128 t, float* __restrict vertexOut,
                              float* __restrict normalOut, float* __restrict texCoordOut,
                              float* __restrict record) {
    _MM_TRANSPOSE4_PS(x, y, z, nx);
    _MM_TRANSPOSE4_PS(ny, nz, s, t);
    const __m128 front[4] = {x, y, z, nx};
    const __m128 back[4] = {ny, nz, s, t};
    for (int j = 0; j < 4; ++j) {
        _mm_storeu_ps(record + 8 * j, front[j]);
        _mm_storeu_ps(record + 8 * j + 4, back[j]);
        _mm_storeh_pi((__m64*)(texCoordOut + 2 * j), back[j]);
        // [nx ny nz s], from the end of the front half and the start of the back half.
        const __m128 normal =
            _mm_shuffle_ps(_mm_shuffle_ps(front[j], back[j], _MM_SHUFFLE(0, 0, 3, 3)), back[j],
                           _MM_SHUFFLE(2, 1, 2, 0));
        float* v = vertexOut + 3 * j;
        float* nv = normalOut + 3 * j;
        if (j < 3) {
            // Four floats, the fourth landing on the next vertex, which is stored right after.
            _mm_storeu_ps(v, front[j]);
            _mm_storeu_ps(nv, normal);
        } else {
            // The last of the four: exactly three floats, as what follows is not written yet.
            _mm_storel_pi((__m64*)v, front[j]);
            _mm_store_ss(v + 2, _mm_movehl_ps(front[j], front[j]));
            _mm_storel_pi((__m64*)nv, normal);
            _mm_store_ss(nv + 2, _mm_movehl_ps(normal, normal));
        }
    }
}
#endif

// Writes `count` vertices into both forms of the mesh: the separate lists (3, 3 and 2 floats
// per vertex) and the interleaved records (8 floats). Per vertex that is sixteen floats; one
// at a time they cost sixteen scalar stores, the bulk of a rebuild, so with SSE they go four
// vertices at a time.
void writeVertices(std::size_t count, const VertexArrays& in, float* __restrict vertexOut,
                   float* __restrict normalOut, float* __restrict texCoordOut,
                   float* __restrict record) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count;
         i += 4, vertexOut += 12, normalOut += 12, texCoordOut += 8, record += 32) {
        writeFourVertices(_mm_loadu_ps(in.x + i), _mm_loadu_ps(in.y + i), _mm_loadu_ps(in.z + i),
                          _mm_loadu_ps(in.nx + i), _mm_loadu_ps(in.ny + i), _mm_loadu_ps(in.nz + i),
                          _mm_loadu_ps(in.s + i), _mm_loadu_ps(in.t + i), vertexOut, normalOut,
                          texCoordOut, record);
    }
#endif
    for (; i < count; ++i, vertexOut += 3, normalOut += 3, texCoordOut += 2, record += 8) {
        vertexOut[0] = record[0] = in.x[i];
        vertexOut[1] = record[1] = in.y[i];
        vertexOut[2] = record[2] = in.z[i];
        normalOut[0] = record[3] = in.nx[i];
        normalOut[1] = record[4] = in.ny[i];
        normalOut[2] = record[5] = in.nz[i];
        texCoordOut[0] = record[6] = in.s[i];
        texCoordOut[1] = record[7] = in.t[i];
    }
}

// The indices of one quad as offsets from its first vertex: two triangles, two lines.
struct QuadIndexPattern {
    unsigned int triangles[6];
    unsigned int lines[4];
};

// Writes the indices of `count` quads whose first vertices are first, first + step, ...: six
// triangle and four line indices each. With SSE2 a quad takes three stores instead of ten.
void writeQuadIndices(unsigned int first, std::size_t count, unsigned int step,
                      const QuadIndexPattern& pattern, unsigned int* __restrict triangleOut,
                      unsigned int* __restrict lineOut) {
    std::size_t q = 0;
#if defined(__SSE2__)
    const auto load = [](const unsigned int* p) {
        return _mm_setr_epi32((int)p[0], (int)p[1], (int)p[2], (int)p[3]);
    };
    const __m128i triangleFront = load(pattern.triangles);
    const __m128i triangleBack =
        _mm_setr_epi32((int)pattern.triangles[4], (int)pattern.triangles[5], 0, 0);
    const __m128i lines = load(pattern.lines);
    for (; q < count; ++q, first += step, triangleOut += 6, lineOut += 4) {
        const __m128i base = _mm_set1_epi32((int)first);
        _mm_storeu_si128((__m128i*)triangleOut, _mm_add_epi32(base, triangleFront));
        _mm_storel_epi64((__m128i*)(triangleOut + 4), _mm_add_epi32(base, triangleBack));
        _mm_storeu_si128((__m128i*)lineOut, _mm_add_epi32(base, lines));
    }
#endif
    for (; q < count; ++q, first += step, triangleOut += 6, lineOut += 4) {
        for (int j = 0; j < 6; ++j)
            triangleOut[j] = first + pattern.triangles[j];
        for (int j = 0; j < 4; ++j)
            lineOut[j] = first + pattern.lines[j];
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
    if (upAxis != 3)
        changeUpAxis(3, upAxis);
}

void TrefoilKnot::clearArrays() {
    // clear() keeps the capacity: the N key rebuilds with the same sizes, without allocating.
    // The output lists are not emptied but resized by sizeOutputs: the builders overwrite every
    // element, and growing an emptied list would first fill it with zeros.
    pathPoints.clear();
    pathIndices.clear();
    pathTangents.clear();
    circlePoints.clear();
}

void TrefoilKnot::sizeOutputs(std::size_t vertexCount, std::size_t quadCount) {
    vertices.resize(vertexCount * 3);
    normals.resize(vertexCount * 3);
    texCoords.resize(vertexCount * 2);
    interleavedVertices.resize(vertexCount * 8);
    indices.resize(quadCount * 6);
    lineIndices.resize(quadCount * 4);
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
        normalizeInline(tangent.x, tangent.y, tangent.z);
        pathTangents.push_back(tangent);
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

void TrefoilKnot::prepareRings() {
    const std::size_t ringSize = (std::size_t)sideCount + 1;
    // The ring buffers are padded to whole groups of four lanes, so that the vectorised loops
    // run over whole groups and no ring ends in a slower one-point-at-a-time remainder. The
    // padding lanes only ever hold copies of a real point's work and are never written out.
    const std::size_t lanes = (ringSize + 3) / 4 * 4;
    ring.resize(lanes);
    turned.resize(lanes);
    previousTurned.resize(lanes);
    ringNormals.resize(lanes);
    turnedNormals.resize(lanes);
    // t depends only on the point's place around the ring: computed once, not once per ring.
    sideCoords.resize(ringSize);
    ringCoords.resize(ringSize);
    const float mf = (float)sideCount;
    for (std::size_t i = 0; i < ringSize; ++i)
        sideCoords[i] = (float)i / mf;
    twisted = false;
    // Ring 0 is the same in both modes: the cross-section in the frame of tangent 0.
    placeFirstRing();
    std::fill(ring.x.begin() + (std::ptrdiff_t)ringSize, ring.x.end(), ring.x[0]);
    std::fill(ring.y.begin() + (std::ptrdiff_t)ringSize, ring.y.end(), ring.y[0]);
    std::fill(ring.z.begin() + (std::ptrdiff_t)ringSize, ring.z.end(), ring.z[0]);
    if (tubeMode == 0)
        correctTwist();
}

void TrefoilKnot::transformRing(int k, RingBuffer& out) const {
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
        const Vector3 point = origin + side * c.x + up * c.y + tangent * c.z;
        out.x[i] = point.x;
        out.y[i] = point.y;
        out.z[i] = point.z;
    }
}

void TrefoilKnot::placeFirstRing() {
    transformRing(0, ring);
}

void TrefoilKnot::projectRing(int k) {
    const RingSlide& slide = ringSlides[(std::size_t)k];
    float* __restrict x = ring.x.data();
    float* __restrict y = ring.y.data();
    float* __restrict z = ring.z.data();
    const std::size_t count = ring.x.size();
    for (std::size_t i = 0; i < count; ++i)
        slide.apply(x[i], y[i], z[i]);
}

void TrefoilKnot::correctTwist() {
    const int n = sectorCount;
    // Each ring point slides on its own, so the first point alone, followed from ring 0 to
    // ring n, tells the closing angle before any ring is written: the builders then turn each
    // ring as they write it, instead of writing every ring twice.
    ringSlides.resize((std::size_t)n + 1);
    float lastX = ring.x[0], lastY = ring.y[0], lastZ = ring.z[0];
    for (int k = 1; k <= n; ++k) {
        const Vector3& target = pathPoints[(std::size_t)k];
        const Vector3 d = target - pathPoints[(std::size_t)k - 1];
        const Vector3& normal = pathTangents[(std::size_t)k];
        RingSlide& slide = ringSlides[(std::size_t)k];
        slide.dx = d.x;
        slide.dy = d.y;
        slide.dz = d.z;
        slide.nx = normal.x;
        slide.ny = normal.y;
        slide.nz = normal.z;
        slide.planeOffset = normal.dot(target);
        slide.along = normal.dot(d);
        slide.apply(lastX, lastY, lastZ);
    }

    const Vector3& start = pathPoints[0];
    const Vector3& startTangent = pathTangents[0];
    Vector3 a = Vector3(ring.x[0], ring.y[0], ring.z[0]) - start;
    Vector3 b = Vector3(lastX, lastY, lastZ) - start;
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
        twistStep = phi <= PI ? -phi / (float)n : (TWO_PI - phi) / (float)n;
        twisted = true;
    }
}

void TrefoilKnot::advanceRing(int k) {
    if (tubeMode == 0)
        projectRing(k);
    else
        transformRing(k, ring);
}

template <bool SHADE, bool TURN> void TrefoilKnot::finishRing(int k, float angle) {
    const std::size_t count = ring.x.size();
    const Vector3& centre = pathPoints[(std::size_t)k];
    if (SHADE) {
        // The normal points from the path point to the ring point, before the twist turn.
        RingBuffer& normalsOut = TURN ? ringNormals : turnedNormals;
        offsetsFrom(count, centre, ring.x.data(), ring.y.data(), ring.z.data(), normalsOut.x.data(),
                    normalsOut.y.data(), normalsOut.z.data());
        normalizeAll(count, normalsOut.x.data(), normalsOut.y.data(), normalsOut.z.data());
    }
    if (!TURN) {
        std::copy(ring.x.begin(), ring.x.end(), turned.x.begin());
        std::copy(ring.y.begin(), ring.y.end(), turned.y.begin());
        std::copy(ring.z.begin(), ring.z.end(), turned.z.begin());
        return;
    }
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vector3& axis = pathTangents[(std::size_t)k];
    const RingTurn turn{centre.x, centre.y, centre.z, axis.x, axis.y, axis.z, c, s, 1.0f - c};
    if (SHADE) {
        turnWithNormals(count, turn, ring.x.data(), ring.y.data(), ring.z.data(),
                        ringNormals.x.data(), ringNormals.y.data(), ringNormals.z.data(),
                        turned.x.data(), turned.y.data(), turned.z.data(), turnedNormals.x.data(),
                        turnedNormals.y.data(), turnedNormals.z.data());
    } else {
        turnAll<true>(count, turn, ring.x.data(), ring.y.data(), ring.z.data(), turned.x.data(),
                      turned.y.data(), turned.z.data());
    }
}

template <bool SHADE> void TrefoilKnot::buildRing(int k, float& angle) {
    if (k > 0)
        advanceRing(k);
    // Rings 1 .. n-1 take their share of the closing turn; ring n is ring 0 again.
    if (twisted && k > 0 && k < sectorCount) {
        angle += twistStep;
        finishRing<SHADE, true>(k, angle);
    } else {
        finishRing<SHADE, false>(k, angle);
    }
}

void TrefoilKnot::keepLastRing() {
    // circlePoints ends as the working ring did: the cross-section in Transform mode, the last
    // slid ring (before the seam copy) in Project mode.
    if (tubeMode != 0)
        return;
    for (std::size_t i = 0; i < circlePoints.size(); ++i)
        circlePoints[i] = Vector3(ring.x[i], ring.y[i], ring.z[i]);
}

void TrefoilKnot::writeSmoothRing(int k) {
    const std::size_t ringSize = (std::size_t)sideCount + 1;
    const std::size_t first = (std::size_t)k * ringSize;
    const float s = (float)k / (float)sectorCount;
    float* vertexOut = vertices.data() + first * 3;
    float* normalOut = normals.data() + first * 3;
    float* texCoordOut = texCoords.data() + first * 2;
    float* record = interleavedVertices.data() + first * 8;
    const float* __restrict px = turned.x.data();
    const float* __restrict py = turned.y.data();
    const float* __restrict pz = turned.z.data();
    const float* __restrict nx = turnedNormals.x.data();
    const float* __restrict ny = turnedNormals.y.data();
    const float* __restrict nz = turnedNormals.z.data();
    std::fill(ringCoords.begin(), ringCoords.begin() + (std::ptrdiff_t)ringSize, s);
    const VertexArrays ringVertices{px, py, pz, nx, ny, nz, ringCoords.data(), sideCoords.data()};
    writeVertices(ringSize, ringVertices, vertexOut, normalOut, texCoordOut, record);
}

void TrefoilKnot::buildVerticesSmooth() {
    const int n = sectorCount;
    const int m = sideCount;
    const std::size_t ringSize = (std::size_t)m + 1;
    sizeOutputs(((std::size_t)n + 1) * ringSize, (std::size_t)n * m);
    prepareRings();
    float angle = 0.0f;
    for (int k = 0; k < n; ++k) {
        buildRing<true>(k, angle);
        writeSmoothRing(k);
    }
    // Ring n lies on ring 0 (in Transform mode it is computed from the same point and tangent):
    // ring 0's positions and normals, with s = 1.
    if (tubeMode == 0)
        projectRing(n);
    keepLastRing();
    const std::size_t last = (std::size_t)n * ringSize;
    float* record = interleavedVertices.data() + last * 8;
    const float* firstRecord = interleavedVertices.data();
    for (std::size_t i = 0; i < ringSize; ++i, record += 8, firstRecord += 8) {
        for (int c = 0; c < 6; ++c)
            record[c] = firstRecord[c];
        record[6] = 1.0f;
        record[7] = sideCoords[i];
    }
    std::copy(vertices.begin(), vertices.begin() + (std::ptrdiff_t)(ringSize * 3),
              vertices.begin() + (std::ptrdiff_t)(last * 3));
    std::copy(normals.begin(), normals.begin() + (std::ptrdiff_t)(ringSize * 3),
              normals.begin() + (std::ptrdiff_t)(last * 3));
    float* texCoordOut = texCoords.data() + last * 2;
    for (std::size_t i = 0; i < ringSize; ++i, texCoordOut += 2) {
        texCoordOut[0] = 1.0f;
        texCoordOut[1] = sideCoords[i];
    }

    // Quad (k, i) starts at k1 = k(m+1) + i: triangles (k1, k1+1, k2), (k2, k1+1, k2+1) and
    // lines (k1, k1+1), (k1, k2), with k2 = k1 + m + 1.
    const unsigned int next = (unsigned int)m + 1;
    const QuadIndexPattern pattern{{0, 1, next, next, 1, next + 1}, {0, 1, 0, next}};
    for (int k = 0; k < n; ++k) {
        writeQuadIndices((unsigned int)(k * (m + 1)), (std::size_t)m, 1, pattern,
                         indices.data() + (std::size_t)k * m * 6,
                         lineIndices.data() + (std::size_t)k * m * 4);
    }
}

void TrefoilKnot::writeFlatQuads(int k) {
    // Quads between ring k - 1 (previousTurned) and ring k (turned).
    const std::size_t m = (std::size_t)sideCount;
    const float s1 = (float)(k - 1) / (float)sectorCount;
    const float s2 = (float)k / (float)sectorCount;
    const float* __restrict ax = previousTurned.x.data();
    const float* __restrict ay = previousTurned.y.data();
    const float* __restrict az = previousTurned.z.data();
    const float* __restrict bx = turned.x.data();
    const float* __restrict by = turned.y.data();
    const float* __restrict bz = turned.z.data();
    // Each quad's face normal, cross(C2 - C1, C3 - C1), for the whole row; then normalised.
    float* __restrict fx = turnedNormals.x.data();
    float* __restrict fy = turnedNormals.y.data();
    float* __restrict fz = turnedNormals.z.data();
    for (std::size_t i = 0; i < m; ++i) {
        const float ux = ax[i + 1] - ax[i], uy = ay[i + 1] - ay[i], uz = az[i + 1] - az[i];
        const float wx = bx[i] - ax[i], wy = by[i] - ay[i], wz = bz[i] - az[i];
        fx[i] = uy * wz - uz * wy;
        fy[i] = uz * wx - ux * wz;
        fz[i] = ux * wy - uy * wx;
    }
    normalizeAll(m, fx, fy, fz);

    const std::size_t firstQuad = (std::size_t)(k - 1) * m;
    float* __restrict vertexOut = vertices.data() + firstQuad * 12;
    float* __restrict normalOut = normals.data() + firstQuad * 12;
    float* __restrict texCoordOut = texCoords.data() + firstQuad * 8;
    float* __restrict record = interleavedVertices.data() + firstQuad * 32;
    const float* __restrict t = sideCoords.data();
    std::size_t i = 0;
#if defined(__SSE2__)
    // The quad's corners: this ring and the next side, then the next ring, so each coordinate
    // is two neighbours of ring k - 1 followed by two of ring k.
    const auto corners = [](const float* a, const float* b) {
        return _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), (const __m64*)a), (const __m64*)b);
    };
    const __m128 s = _mm_setr_ps(s1, s1, s2, s2);
    for (; i < m; ++i, vertexOut += 12, normalOut += 12, texCoordOut += 8, record += 32) {
        writeFourVertices(corners(ax + i, bx + i), corners(ay + i, by + i), corners(az + i, bz + i),
                          _mm_set1_ps(fx[i]), _mm_set1_ps(fy[i]), _mm_set1_ps(fz[i]), s,
                          corners(t + i, t + i), vertexOut, normalOut, texCoordOut, record);
    }
#endif
    for (; i < m; ++i) {
        // Corners: this ring and the next side, then the next ring.
        const float corners[4][5] = {{ax[i], ay[i], az[i], s1, t[i]},
                                     {ax[i + 1], ay[i + 1], az[i + 1], s1, t[i + 1]},
                                     {bx[i], by[i], bz[i], s2, t[i]},
                                     {bx[i + 1], by[i + 1], bz[i + 1], s2, t[i + 1]}};
        for (int j = 0; j < 4; ++j, vertexOut += 3, normalOut += 3, texCoordOut += 2, record += 8) {
            vertexOut[0] = record[0] = corners[j][0];
            vertexOut[1] = record[1] = corners[j][1];
            vertexOut[2] = record[2] = corners[j][2];
            normalOut[0] = record[3] = fx[i];
            normalOut[1] = record[4] = fy[i];
            normalOut[2] = record[5] = fz[i];
            texCoordOut[0] = record[6] = corners[j][3];
            texCoordOut[1] = record[7] = corners[j][4];
        }
    }
}

void TrefoilKnot::buildVerticesFlat() {
    const int n = sectorCount;
    const int m = sideCount;
    const std::size_t quadCount = (std::size_t)n * m;
    sizeOutputs(quadCount * 4, quadCount);
    prepareRings();
    // Ring by ring, keeping the ring before: each row of quads needs both, and no grid of all
    // rings is stored.
    float angle = 0.0f;
    buildRing<false>(0, angle);
    firstTurned.resize(turned.x.size());
    std::copy(turned.x.begin(), turned.x.end(), firstTurned.x.begin());
    std::copy(turned.y.begin(), turned.y.end(), firstTurned.y.begin());
    std::copy(turned.z.begin(), turned.z.end(), firstTurned.z.begin());
    for (int k = 1; k <= n; ++k) {
        std::swap(previousTurned, turned);
        if (k < n) {
            buildRing<false>(k, angle);
        } else {
            // Ring n lies on ring 0: in Project mode by the seam copy, in Transform mode because
            // it is computed from the same point and tangent.
            if (tubeMode == 0)
                projectRing(n);
            std::copy(firstTurned.x.begin(), firstTurned.x.end(), turned.x.begin());
            std::copy(firstTurned.y.begin(), firstTurned.y.end(), turned.y.begin());
            std::copy(firstTurned.z.begin(), firstTurned.z.end(), turned.z.begin());
        }
        writeFlatQuads(k);
    }
    keepLastRing();

    // Quad q owns vertices b = 4q .. b+3: triangles (b, b+1, b+2), (b+2, b+1, b+3) and lines
    // (b, b+1), (b, b+2).
    const QuadIndexPattern pattern{{0, 1, 2, 2, 1, 3}, {0, 1, 0, 2}};
    writeQuadIndices(0, quadCount, 4, pattern, indices.data(), lineIndices.data());
}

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
