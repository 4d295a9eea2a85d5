#pragma once

#include <trefoilknots/geometry/Export.h>

#include <trefoilknots/geometry/MeshView.h>
#include <trefoilknots/math/Vector3.h>

#include <vector>

namespace trefoil {

// A torus around its own Z axis, built on the CPU in single precision: R = majorRadius is the
// distance from the axis to the centre of the tube, r = minorRadius the tube's radius. upAxis
// turns the Z axis onto X (1), Y (2) or Z (3) afterwards.
//
// Same storage as TrefoilKnot: separate position, normal and texture-coordinate lists, the
// interleaved array of 8 floats per vertex (position at byte offset 0, normal at 12, texture
// coordinate at 24, stride 32), 32-bit triangle indices counter-clockwise seen from outside,
// and two line indices per wireframe edge.
//
// With n = sectorCount (around the Z axis) and m = sideCount (around the tube), vertices run side
// ring by side ring: in smooth shading vertex i(n+1)+j has side index i (0..m) and sector index j
// (0..n). Side index 0 is the inner equator, passing over the top to the outer equator. Smooth:
// (n+1)(m+1) vertices with unit normals; flat: 4nm vertices, each quad carrying its unit face
// normal, or (0, 0, 0) when both its triangles, rounded to floats, are lines; both: 6nm triangle
// and 4nm line indices. Side ring m and sector column n are copies of ring 0 and column 0 (up to
// rounding), which getSeamGrid describes.
//
// Parameter ranges: radii > 0 (other values are ignored), sectorCount >= 3, sideCount >= 2
// (smaller values are raised), upAxis 1..3. The constructor starts from majorRadius 1 and
// minorRadius 0.5, so a non-positive radius given to it keeps that default.
//
// Finite range: with R + r at most MOST_EXTENT (1e18) every coordinate is finite, and so is the
// square of any distance between two of them; every normal is of unit length when moreover r is
// at least LEAST_TUBE_SHARE (5e-7) of R + r. Outside that range positions may overflow and
// normals may be zero.
//
// Every list is owned by the object and keeps its capacity over rebuilds. Not safe for
// concurrent use.
class TREFOILKNOTS_GEOMETRY_EXPORT Torus {
public:
    // The parameters a torus starts from, and the least counts it accepts.
    static constexpr float DEFAULT_MAJOR_RADIUS = 1.0f;
    static constexpr float DEFAULT_MINOR_RADIUS = 0.5f;
    static constexpr int DEFAULT_SECTORS = 36;
    static constexpr int DEFAULT_SIDES = 18;
    static constexpr int LEAST_SECTORS = 3;
    static constexpr int LEAST_SIDES = 2;
    // The finite range above.
    static constexpr float MOST_EXTENT = 1e18f;
    static constexpr float LEAST_TUBE_SHARE = 5e-7f;
    // R + r, summed in double, where even the largest floats add up without overflow.
    static double extentOf(float majorRadius, float minorRadius) {
        return static_cast<double>(majorRadius) + minorRadius;
    }
    // Whether radii, each above 0, lie in the finite range above.
    static bool inFiniteRange(float majorRadius, float minorRadius) {
        const double extent = extentOf(majorRadius, minorRadius);
        return extent <= MOST_EXTENT && minorRadius >= LEAST_TUBE_SHARE * extent;
    }

    Torus(float majorRadius, float minorRadius, int sectorCount, int sideCount, bool smooth,
          int upAxis);

    // Stores every parameter (with the ranges above; an out-of-range upAxis becomes 3), then
    // rebuilds.
    void set(float majorRadius, float minorRadius, int sectorCount, int sideCount, bool smooth,
             int upAxis);

    // Each setter returns at once when the value equals the stored one (floats compared
    // exactly). Otherwise it stores the value within its range (a non-positive radius is not
    // stored) and rebuilds, even when the radius was refused.
    void setMajorRadius(float radius);
    void setMinorRadius(float radius);
    void setSectorCount(int count);
    void setSideCount(int count);
    void setSmooth(bool smooth);
    // Values outside 1..3 are ignored. Does not rebuild: turns the existing geometry.
    void setUpAxis(int axis);

    float getMajorRadius() const { return majorRadius; }
    float getMinorRadius() const { return minorRadius; }
    int getSectorCount() const { return sectorCount; }
    int getSideCount() const { return sideCount; }
    bool getSmooth() const { return smooth; }
    int getUpAxis() const { return upAxis; }

    unsigned int getVertexCount() const { return (unsigned int)vertices.size() / 3; }
    unsigned int getNormalCount() const { return (unsigned int)normals.size() / 3; }
    unsigned int getTexCoordCount() const { return (unsigned int)texCoords.size() / 2; }
    unsigned int getIndexCount() const { return (unsigned int)indices.size(); }
    unsigned int getLineIndexCount() const { return (unsigned int)lineIndices.size(); }
    unsigned int getTriangleCount() const { return (unsigned int)indices.size() / 3; }
    // Sizes in bytes.
    unsigned int getIndexSize() const { return (unsigned int)indices.size() * 4; }
    unsigned int getInterleavedVertexSize() const {
        return (unsigned int)interleavedVertices.size() * 4;
    }
    int getInterleavedStride() const { return interleavedStride; }

    // Which vertices repeat one point: side rings are the grid's rows, sectors its columns.
    MeshView::SeamGrid getSeamGrid() const {
        return {smooth ? MeshView::SeamGrid::Layout::Shared : MeshView::SeamGrid::Layout::PerQuad,
                (unsigned int)sideCount, (unsigned int)sectorCount, true};
    }

    // Pointers into the object's lists: valid until the next rebuild, setter or destruction.
    const float* getVertices() const { return vertices.data(); }
    const float* getNormals() const { return normals.data(); }
    const float* getTexCoords() const { return texCoords.data(); }
    const unsigned int* getIndices() const { return indices.data(); }
    const unsigned int* getLineIndices() const { return lineIndices.data(); }
    const float* getInterleavedVertices() const { return interleavedVertices.data(); }

    // Turns the mesh inside out: negates every normal and swaps the first and third index of
    // every triangle. The next rebuild undoes it.
    void reverseNormals();

    // Writes the parameters and counts to standard output, one labelled value per line.
    void printSelf() const;

private:
    // Runs the steps below in order; discards an earlier reverseNormals.
    void rebuild();
    void clearArrays();
    void buildVerticesSmooth();
    void buildVerticesFlat();
    // The unit normal of the quad c1 c2 c3 c4 (triangles c1 c2 c3 and c3 c2 c4).
    static Vector3 computeFaceNormal(const Vector3& c1, const Vector3& c2, const Vector3& c3,
                                     const Vector3& c4);
    void buildInterleavedVertices();
    void changeUpAxis(int from, int to);
    void addVertex(float x, float y, float z);
    void addNormal(float nx, float ny, float nz);
    void addTexCoord(float s, float t);
    void addIndices(unsigned int i1, unsigned int i2, unsigned int i3);

    float majorRadius = DEFAULT_MAJOR_RADIUS;
    float minorRadius = DEFAULT_MINOR_RADIUS;
    int sectorCount = DEFAULT_SECTORS;
    int sideCount = DEFAULT_SIDES;
    bool smooth = true;
    int upAxis = 3;
    std::vector<float> vertices;
    std::vector<float> normals;
    std::vector<float> texCoords;
    std::vector<unsigned int> indices;
    std::vector<unsigned int> lineIndices;
    std::vector<float> interleavedVertices;
    int interleavedStride = 32;

    // The flat builder's (x, y, z, s, t) grid, kept so that a rebuild allocates nothing.
    std::vector<float> gridPoints;
};

} // namespace trefoil
