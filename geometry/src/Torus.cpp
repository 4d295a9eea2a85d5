/*
 * Builds the mesh of a torus around the Z axis and keeps it as parallel vertex, normal,
 * texture-coordinate and index lists plus an interleaved copy. The setters store checked
 * parameters and regenerate the lists through rebuild(), except the up-axis setter, which turns
 * the existing mesh. A rebuild runs either the smooth or the flat writer, interleaves the result
 * and then turns it away from Z if another axis is chosen. Both writers walk the same grid of side
 * rings by sectors, but the smooth one shares vertices between neighbouring quads and the flat one
 * does not.
 */
#include <trefoilknots/geometry/Torus.h>

#include <trefoilknots/geometry/MeshOperations.h>
#include <trefoilknots/geometry/UpAxis.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>

namespace trefoil {

namespace {
// The floats nearest to 2*pi and pi, as in the knot.
constexpr float TWO_PI = 6.2831855f;
constexpr float PI = 3.1415927f;
} // namespace

Torus::Torus(float majorRadius, float minorRadius, int sectorCount, int sideCount, bool smooth,
             int upAxis)
    : interleavedStride(32) {
    set(majorRadius, minorRadius, sectorCount, sideCount, smooth, upAxis);
}

// A radius that is zero, negative or NaN fails the comparison and leaves the stored one in place.
// Counts are raised to their minimum instead of being rejected. All values are stored before the
// single rebuild.
void Torus::set(float majorRadius, float minorRadius, int sectorCount, int sideCount, bool smooth,
                int upAxis) {
    if (majorRadius > 0.0f)
        this->majorRadius = majorRadius;
    if (minorRadius > 0.0f)
        this->minorRadius = minorRadius;
    this->smooth = smooth;
    this->sectorCount = std::max(sectorCount, LEAST_SECTORS);
    this->sideCount = std::max(sideCount, LEAST_SIDES);
    // An axis outside 1 to 3 becomes 3 here, whereas setUpAxis ignores it and keeps the current
    // one.
    this->upAxis = (upAxis >= 1 && upAxis <= 3) ? upAxis : 3;
    rebuild();
}

// Passing the current radius leaves the lists untouched, so a mesh turned by reverseNormals()
// stays reversed; a call that reaches rebuild() starts again from outward normals.
void Torus::setMajorRadius(float radius) {
    if (radius == majorRadius)
        return;
    if (radius > 0.0f)
        majorRadius = radius;
    rebuild();
}

void Torus::setMinorRadius(float radius) {
    if (radius == minorRadius)
        return;
    if (radius > 0.0f)
        minorRadius = radius;
    rebuild();
}

void Torus::setSectorCount(int count) {
    if (count == sectorCount)
        return;
    sectorCount = std::max(count, LEAST_SECTORS);
    rebuild();
}

void Torus::setSideCount(int count) {
    if (count == sideCount)
        return;
    sideCount = std::max(count, LEAST_SIDES);
    rebuild();
}

void Torus::setSmooth(bool smooth) {
    if (smooth == this->smooth)
        return;
    this->smooth = smooth;
    rebuild();
}

void Torus::setUpAxis(int axis) {
    if (axis == upAxis || axis < 1 || axis > 3)
        return;
    // The lists still stand on the old axis, so the turn needs the old value of upAxis; assign the
    // member only afterwards. Texture coordinates and indices take no part in the turn.
    changeUpAxis(upAxis, axis);
    upAxis = axis;
}

void Torus::rebuild() {
    clearArrays();
    if (smooth)
        buildVerticesSmooth();
    else
        buildVerticesFlat();
    // Interleaving must follow the writer, whose lists it reads, and precede the turn, which is
    // also handed the interleaved list.
    buildInterleavedVertices();
    if (upAxis != 3)
        changeUpAxis(3, upAxis);
}

// The writers append and number their vertices from 0, so leftovers from an earlier build would be
// picked up by the new indices.
void Torus::clearArrays() {
    vertices.clear();
    normals.clear();
    texCoords.clear();
    indices.clear();
    lineIndices.clear();
}

void Torus::buildVerticesSmooth() {
    const int n = sectorCount;
    const int m = sideCount;
    // The first and last column, and the first and last ring, coincide in space but need separate
    // vertices, because their texture coordinates are 0 on one side and 1 on the other. With n = 4
    // and m = 3 that makes 5 * 4 = 20 vertices for 12 quads.
    const std::size_t vertexCount = ((std::size_t)n + 1) * ((std::size_t)m + 1);
    vertices.reserve(vertexCount * 3);
    normals.reserve(vertexCount * 3);
    texCoords.reserve(vertexCount * 2);
    indices.reserve(6 * (std::size_t)n * m);
    lineIndices.reserve(4 * (std::size_t)n * m);

    const float R = majorRadius;
    const float r = minorRadius;
    // This is the reciprocal of the tube radius r, not of R.
    const float invR = 1.0f / r;
    const float sideStep = TWO_PI / (float)m;
    const float sectorStep = TWO_PI / (float)n;
    for (int i = 0; i <= m; ++i) {
        // Side index 0 is the inner equator: the side angle runs down from pi.
        const float u = PI - (float)i * sideStep;
        const float cosU = std::cos(u);
        const float sinU = std::sin(u);
        // Distance of this ring from the Z axis. With R = 2, r = 0.5 and m = 4, the rings lie at
        // 1.5, 2, 2.5, 2 and 1.5: inner side, top, outer side, bottom and inner side again.
        const float ringRadius = R + r * cosU;
        const float z = r * sinU;
        for (int j = 0; j <= n; ++j) {
            const float v = (float)j * sectorStep;
            const float cosV = std::cos(v);
            const float sinV = std::sin(v);
            addVertex(ringRadius * cosV, ringRadius * sinV, z);
            // The offset from the tube's centre circle has length r already: scaling by 1/r
            // makes it a unit normal without a square root.
            addNormal(r * cosU * cosV * invR, r * cosU * sinV * invR, z * invR);
            addTexCoord((float)j / (float)n, (float)i / (float)m);
        }
    }

    for (int i = 0; i < m; ++i) {
        // A row holds n + 1 vertices. With n = 4, quad i = 1, j = 2 has k1 = 7 and k2 = 12, giving
        // triangles 7, 12, 8 and 8, 12, 13, both counter-clockwise seen from outside.
        unsigned int k1 = (unsigned int)(i * (n + 1));
        unsigned int k2 = k1 + (unsigned int)n + 1;
        for (int j = 0; j < n; ++j, ++k1, ++k2) {
            // The outer loop runs around the tube, so the next side ring comes second.
            addIndices(k1, k2, k1 + 1);
            addIndices(k1 + 1, k2, k2 + 1);
            // Two edges per quad are enough for the wireframe, since the other two are drawn by
            // the neighbouring quads.
            lineIndices.push_back(k1);
            lineIndices.push_back(k2);
            lineIndices.push_back(k1);
            lineIndices.push_back(k1 + 1);
        }
    }
}

// Each quad gets four vertices of its own, so that its corners can carry one face normal. The grid
// is computed first into gridPoints, which spares repeating the sines and cosines for every quad
// that touches a point.
void Torus::buildVerticesFlat() {
    const int n = sectorCount;
    const int m = sideCount;
    const std::size_t rowSize = (std::size_t)n + 1;
    const std::size_t quadCount = (std::size_t)n * m;
    vertices.reserve(quadCount * 12);
    normals.reserve(quadCount * 12);
    texCoords.reserve(quadCount * 8);
    indices.reserve(quadCount * 6);
    lineIndices.reserve(quadCount * 4);

    // Floats per grid point: x, y, z, s, t. With n = 4, point i = 1, j = 2 is number 7 and starts
    // at float 35.
    constexpr int GRID_STRIDE = 5;
    gridPoints.resize(((std::size_t)m + 1) * rowSize * GRID_STRIDE);
    const float R = majorRadius;
    const float r = minorRadius;
    const float sideStep = TWO_PI / (float)m;
    const float sectorStep = TWO_PI / (float)n;
    float* record = gridPoints.data();
    for (int i = 0; i <= m; ++i) {
        const float u = PI - (float)i * sideStep;
        const float cosU = std::cos(u);
        const float sinU = std::sin(u);
        const float ringRadius = R + r * cosU;
        const float z = r * sinU;
        for (int j = 0; j <= n; ++j, record += GRID_STRIDE) {
            const float v = (float)j * sectorStep;
            record[0] = ringRadius * std::cos(v);
            record[1] = ringRadius * std::sin(v);
            record[2] = z;
            record[3] = (float)j / (float)n;
            record[4] = (float)i / (float)m;
        }
    }

    // The pointer stays valid through the loop because the add functions grow other lists, not
    // gridPoints.
    const float* grid = gridPoints.data();
    unsigned int base = 0;
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < n; ++j, base += 4) {
            // Corners: the next side ring second, the next sector third.
            const float* c1 = grid + ((std::size_t)i * rowSize + j) * GRID_STRIDE;
            const float* c2 = c1 + rowSize * GRID_STRIDE;
            const float* c3 = c1 + GRID_STRIDE;
            const float* c4 = c2 + GRID_STRIDE;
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
                                  Vector3(c3[0], c3[1], c3[2]), Vector3(c4[0], c4[1], c4[2]));
            for (int k = 0; k < 4; ++k)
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

Vector3 Torus::computeFaceNormal(const Vector3& c1, const Vector3& c2, const Vector3& c3,
                                 const Vector3& c4) {
    // Corners rounded to floats can fall on one line where the tube is thin next to its
    // distance from the origin; the quad's other triangle may still have a direction.
    const Vector3 normal = Vector3::faceNormal(c1, c2, c3);
    if (normal.x != 0.0f || normal.y != 0.0f || normal.z != 0.0f)
        return normal;
    // Same corner order as the quad's second triangle, so this normal points to the same side as
    // the first would.
    return Vector3::faceNormal(c3, c2, c4);
}

void Torus::buildInterleavedVertices() {
    interleaveMesh(vertices, normals, texCoords, interleavedVertices);
}

// Turns only the coordinates; the upAxis member is left to the caller.
void Torus::changeUpAxis(int from, int to) {
    turnMeshUpAxis(vertices, normals, interleavedVertices, from, to);
}

// Each vertex needs exactly one normal and one texture coordinate at the same position in their
// lists, as one index addresses all three.
void Torus::addVertex(float x, float y, float z) {
    vertices.push_back(x);
    vertices.push_back(y);
    vertices.push_back(z);
}

void Torus::addNormal(float nx, float ny, float nz) {
    normals.push_back(nx);
    normals.push_back(ny);
    normals.push_back(nz);
}

void Torus::addTexCoord(float s, float t) {
    texCoords.push_back(s);
    texCoords.push_back(t);
}

void Torus::addIndices(unsigned int i1, unsigned int i2, unsigned int i3) {
    indices.push_back(i1);
    indices.push_back(i2);
    indices.push_back(i3);
}

// No member records the reversal, so the next rebuild() discards it.
void Torus::reverseNormals() {
    turnMeshInsideOut(normals, interleavedVertices, indices);
}

void Torus::printSelf() const {
    std::cout << "===== Torus =====\n"
              << "  Major Radius: " << majorRadius << "\n"
              << "  Minor Radius: " << minorRadius << "\n"
              << "  Sector Count: " << sectorCount << "\n"
              << "    Side Count: " << sideCount << "\n"
              << "Smooth Shading: " << (smooth ? "true" : "false") << "\n"
              << "       Up Axis: " << upAxisName(upAxis) << "\n"
              << "Triangle Count: " << getTriangleCount() << "\n"
              << "   Index Count: " << getIndexCount() << "\n"
              << "  Vertex Count: " << getVertexCount() << "\n"
              << "  Normal Count: " << getNormalCount() << "\n"
              << "TexCoord Count: " << getTexCoordCount() << std::endl;
}

} // namespace trefoil
