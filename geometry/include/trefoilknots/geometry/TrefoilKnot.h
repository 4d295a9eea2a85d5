#pragma once

#include <trefoilknots/geometry/Export.h>

#include <trefoilknots/geometry/MeshView.h>
#include <trefoilknots/math/Vector3.h>

#include <cstddef>
#include <vector>

namespace trefoil {

// A closed tube around a knotted curve with L lobes ("leaves"), built on the CPU in single
// precision. The curve, with R = majorRadius, r = minorRadius and t in [0, 2*pi]:
//   x = r sin t - R sin((L-1) t),  y = R cos((L-1) t) + r cos t,  z = r sin(L t)
// Its own axis is Z; upAxis turns that axis onto X (1), Y (2) or Z (3) afterwards.
//
// The mesh is kept twice: as separate lists (3 floats per position and normal, 2 per texture
// coordinate) and as one interleaved array of 8 floats per vertex (position at byte offset 0,
// normal at 12, texture coordinate at 24, stride 32), in the same vertex order. Indices are
// 32-bit unsigned, three per triangle, counter-clockwise seen from outside the tube; the line
// list holds two per wireframe edge.
//
// With n = sectorCount and m = sideCount:
//   smooth: (n+1)(m+1) shared vertices, vertex k(m+1)+i is point i of ring k, unit normals;
//   flat:   4nm vertices, four per quad, each carrying the quad's face normal;
//   both:   6nm triangle indices and 4nm line indices.
// Ring n lies exactly on ring 0 (positions, and in smooth shading normals too) with texture
// coordinate s = 1 instead of 0, so the texture wraps once along the tube; point m of each ring
// repeats point 0 up to rounding. getSeamGrid describes both copies.
//
// Parameter ranges: radii > 0 (other values are ignored), leavesCount >= 2, sectorCount >= 18,
// sideCount >= 2 (smaller values are raised), upAxis 1..3, tubeMode 0 (Project) or 1
// (Transform). The constructor starts from majorRadius 1, minorRadius 0.5 and tubeRadius 0.2,
// so a non-positive radius given to it keeps that default.
//
// Finite range: with R + r + t at most MOST_EXTENT (1e18) every coordinate is finite, and so is
// the square of any distance between two of them, which readers of exported meshes compute in
// single precision; every normal is of unit length when moreover t is at least
// LEAST_TUBE_SHARE (5e-7) of R + r + t, so that the tube stays several float steps wide next to
// its coordinates. Outside that range positions may overflow and normals may be zero.
//
// Bounded tube: every point of ring k lies at t from path point k in Transform mode, and
// between t / MOST_RING_STRETCH and MOST_RING_STRETCH * t in Project mode, whose rings are
// slid along the curve and so stretched or squashed where it bends (a ring the slide would
// take further is carried over rigidly instead); each up to rounding. So no coordinate is
// further than R + r + 2t from the origin.
//
// Every list is owned by the object; a rebuild resizes and overwrites them keeping their
// capacity, so rebuilding with the same sizes allocates nothing. Not safe for concurrent use.
class TREFOILKNOTS_GEOMETRY_EXPORT TrefoilKnot {
public:
    // The parameters a knot starts from, and the least counts it accepts.
    static constexpr float DEFAULT_MAJOR_RADIUS = 1.0f;
    static constexpr float DEFAULT_MINOR_RADIUS = 0.5f;
    static constexpr float DEFAULT_TUBE_RADIUS = 0.2f;
    static constexpr int DEFAULT_LEAVES = 3;
    static constexpr int DEFAULT_SECTORS = 180;
    static constexpr int DEFAULT_SIDES = 18;
    static constexpr int LEAST_LEAVES = 2;
    static constexpr int LEAST_SECTORS = 18;
    static constexpr int LEAST_SIDES = 2;
    // The finite range above.
    static constexpr float MOST_EXTENT = 1e18f;
    static constexpr float LEAST_TUBE_SHARE = 5e-7f;
    // How far, in tube radii, a Project-mode ring may reach from its path point.
    static constexpr float MOST_RING_STRETCH = 2.0f;
    // R + r + t, summed in double, where even the largest floats add up without overflow.
    static double extentOf(float majorRadius, float minorRadius, float tubeRadius) {
        return static_cast<double>(majorRadius) + minorRadius + tubeRadius;
    }
    // Whether radii, each above 0, lie in the finite range above.
    static bool inFiniteRange(float majorRadius, float minorRadius, float tubeRadius) {
        const double extent = extentOf(majorRadius, minorRadius, tubeRadius);
        return extent <= MOST_EXTENT && tubeRadius >= LEAST_TUBE_SHARE * extent;
    }

    TrefoilKnot(float majorRadius, float minorRadius, float tubeRadius, int leavesCount,
                int sectorCount, int sideCount, bool smooth, int upAxis, int tubeMode);

    // Stores every parameter (with the ranges above; an out-of-range upAxis becomes 3 and a
    // tubeMode other than 1 becomes 0), then rebuilds.
    void set(float majorRadius, float minorRadius, float tubeRadius, int leavesCount,
             int sectorCount, int sideCount, bool smooth, int upAxis, int tubeMode);

    // Each setter returns at once when the value equals the stored one (floats compared
    // exactly, so NaN is never equal). Otherwise it stores the value within its range (a
    // non-positive radius is not stored) and rebuilds, even when the radius was refused.
    void setMajorRadius(float radius);
    void setMinorRadius(float radius);
    void setTubeRadius(float radius);
    void setLeavesCount(int count);
    void setSectorCount(int count);
    void setSideCount(int count);
    void setSmooth(bool smooth);
    // Values other than 0 and 1 are ignored.
    void setTubeMode(int mode);
    // Values outside 1..3 are ignored. Does not rebuild: turns the existing geometry (and the
    // curve) from the old axis onto the new one.
    void setUpAxis(int axis);

    float getMajorRadius() const { return majorRadius; }
    float getMinorRadius() const { return minorRadius; }
    float getTubeRadius() const { return tubeRadius; }
    int getLeavesCount() const { return leavesCount; }
    int getSectorCount() const { return sectorCount; }
    int getSideCount() const { return sideCount; }
    bool getSmooth() const { return smooth; }
    int getUpAxis() const { return upAxis; }
    int getTubeMode() const { return tubeMode; }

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

    // Which vertices repeat one point: rings along the curve are the grid's rows, points around
    // the tube its columns.
    MeshView::SeamGrid getSeamGrid() const {
        return {smooth ? MeshView::SeamGrid::Layout::Shared : MeshView::SeamGrid::Layout::PerQuad,
                (unsigned int)sectorCount, (unsigned int)sideCount, false};
    }

    // Pointers into the object's lists: valid until the next rebuild, setter or destruction.
    const float* getVertices() const { return vertices.data(); }
    const float* getNormals() const { return normals.data(); }
    const float* getTexCoords() const { return texCoords.data(); }
    const unsigned int* getIndices() const { return indices.data(); }
    const unsigned int* getLineIndices() const { return lineIndices.data(); }
    const float* getInterleavedVertices() const { return interleavedVertices.data(); }

    // The twist correction of the latest Project-mode build: the closing angle phi in [0, 2*pi]
    // by which the last slid ring came back turned against the first, and the angle delta by
    // which each further ring was turned (0 when phi was too small to correct). Both are 0
    // until a Project-mode build has run; a Transform-mode build leaves them as they were.
    float getClosingAngle() const { return closingAngle; }
    float getTwistStep() const { return twistStep; }

    // The curve the tube follows: its n + 1 samples, the last a copy of the first, in the same
    // frame as the mesh (turned onto the up axis with it). Valid until the next rebuild.
    const std::vector<Vector3>& getPathPoints() const { return pathPoints; }
    // The curve as lines: two indices into getPathPoints per segment, n segments.
    const std::vector<unsigned int>& getPathIndices() const { return pathIndices; }

    // Turns the mesh inside out: negates every normal and swaps the first and third index of
    // every triangle. The next rebuild undoes it. Upload again to see it.
    void reverseNormals();

    // Writes the parameters and counts to standard output, one labelled value per line.
    void printSelf() const;

private:
    // A rebuild, step by step in the order it runs them; discards an earlier reverseNormals.
    void rebuild();
    void clearArrays();
    // The curve's n + 1 samples (the last one a copy of the first) and their unit tangents.
    void buildPath();
    // The m + 1 points of the cross-section, in the XY plane around the origin.
    void buildCircle();
    // The smooth and the flat mesh, each from the rings; both fill every output list but the
    // interleaved one.
    void buildVerticesSmooth();
    void buildVerticesFlat();
    // The n + 1 rings of m + 1 points each, into `rings`, by the tube mode.
    void buildRings();
    // Ring k: the cross-section placed at path point k in the frame of tangent k.
    void transformRing(int k);
    // Project mode's ring 0, the cross-section in the frame of tangent 0, into circlePoints.
    void placeFirstRing();
    // Ring k (k >= 1): ring k - 1 slid along the path onto the plane through point k; where
    // that leaves ring k out of reach (ringInReach), reflectRing's, and where even that is out
    // of reach, the cross-section placed in the frame of tangent k.
    void projectRing(int k);
    // Whether every point of ring k is finite and no further than MOST_RING_STRETCH tube radii
    // from path point k, nor nearer than the tube radius over MOST_RING_STRETCH.
    bool ringInReach(int k) const;
    // Point i (0 .. m) of the cross-section, in the XY plane around the origin.
    Vector3 crossSectionPoint(int i) const;
    // Ring k (k >= 1): ring k - 1 moved rigidly from point k - 1 to point k and turned from
    // tangent k - 1 onto tangent k, each point keeping its distance from the path up to rounding.
    void reflectRing(int k);
    // Project mode: turns rings 1 .. n-1 by their share of the closing angle (when it is not
    // too small), then copies ring 0 over ring n. Turns ringNormals too when they are filled.
    void correctTwist();
    // The angle in [0, 2*pi] by which ring n came back turned against ring 0, about tangent 0.
    float measureClosingAngle() const;
    // Turns ring k by `angle` (radians, right-handed) about tangent k through path point k.
    void turnRing(int k, float angle);
    // Sizes the output lists for a build; the writers then overwrite every element.
    void sizeOutputs(std::size_t vertexCount, std::size_t quadCount);
    void buildInterleavedVertices();
    void changeUpAxis(int from, int to);

    float majorRadius = DEFAULT_MAJOR_RADIUS;
    float minorRadius = DEFAULT_MINOR_RADIUS;
    float tubeRadius = DEFAULT_TUBE_RADIUS;
    int leavesCount = DEFAULT_LEAVES;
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
    std::vector<Vector3> pathPoints;
    std::vector<unsigned int> pathIndices;
    std::vector<Vector3> pathTangents;
    std::vector<Vector3> circlePoints;
    int tubeMode = 0;

    // Points held as three coordinate columns, so that the loops over a ring's points run over
    // contiguous floats, which the compiler can vectorise.
    struct PointColumns {
        std::vector<float> x, y, z;
        void resize(std::size_t count) {
            x.resize(count);
            y.resize(count);
            z.resize(count);
        }
        std::size_t size() const { return x.size(); }
        Vector3 operator[](std::size_t i) const { return {x[i], y[i], z[i]}; }
        void set(std::size_t i, const Vector3& v) {
            x[i] = v.x;
            y[i] = v.y;
            z[i] = v.z;
        }
    };

    // The tube's rings, kept between rebuilds so that a rebuild of the same size allocates
    // nothing: point i of ring k at k(m + 1) + i, and in smooth shading its unit normal, taken
    // before the twist correction turns both.
    PointColumns rings;
    PointColumns ringNormals;
    float closingAngle = 0.0f;
    float twistStep = 0.0f;
};

} // namespace trefoil
