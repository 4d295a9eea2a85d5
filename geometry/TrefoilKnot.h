#pragma once

#include "math/Vector3.h"

#include <cstddef>
#include <vector>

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
// coordinate s = 1 instead of 0, so the texture wraps once along the tube.
//
// Parameter ranges: radii > 0 (other values are ignored), leavesCount >= 2, sectorCount >= 18,
// sideCount >= 2 (smaller values are raised), upAxis 1..3, tubeMode 0 (Project) or 1
// (Transform). The constructor starts from majorRadius 1, minorRadius 0.5 and tubeRadius 0.2,
// so a non-positive radius given to it keeps that default.
//
// Every list is owned by the object; a rebuild resizes and overwrites them keeping their
// capacity, so rebuilding with the same sizes allocates nothing. Not safe for concurrent use.
class TrefoilKnot {
public:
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

    // Turns the mesh inside out: negates every normal and swaps the first and third index of
    // every triangle. The next rebuild undoes it. Upload again to see it.
    void reverseNormals();

    // Writes the parameters and counts to standard output, one labelled value per line.
    void printSelf() const;

    // Fixed-function drawing, for a compatibility-profile context only (client-side arrays,
    // lighting, materials). Defined in the geometry_legacy library, which links the system's
    // OpenGL; the application never calls them. A colour is four floats r, g, b, a.
    // draw: the lit triangles from the interleaved array.
    void draw() const;
    // drawLines, drawPath, drawSeamPoints: unlit, in the colour; they leave GL_LIGHTING and
    // GL_TEXTURE_2D enabled and every client array disabled.
    void drawLines(const float color[4]) const;
    // draw with polygon offset fill (disabled afterwards), then drawLines over it.
    void drawWithLines(const float color[4]) const;
    // The curve itself.
    void drawPath(const float color[4]) const;
    // A point on the first vertex of every ring but the last, and on the last vertex.
    void drawSeamPoints(const float color[4]) const;

private:
    // A ring held as three coordinate arrays, one entry per ring point, so that the per-point
    // loops run over contiguous floats and the compiler can do four points at a time.
    struct RingBuffer {
        std::vector<float> x, y, z;
        void resize(std::size_t count) {
            x.resize(count);
            y.resize(count);
            z.resize(count);
        }
    };
    // Project mode's step from path point k - 1 to point k: the segment d, the plane normal N
    // (tangent k), dot(N, p[k]) and dot(N, d), worked out once per rebuild.
    struct RingSlide {
        float dx, dy, dz;
        float nx, ny, nz;
        float planeOffset, along;
        // Q + d * ((dot(N, p[k]) - dot(N, Q)) / dot(N, d)), in that order of operations.
        void apply(float& x, float& y, float& z) const {
            const float f = (planeOffset - (nx * x + ny * y + nz * z)) / along;
            x = x + dx * f;
            y = y + dy * f;
            z = z + dz * f;
        }
    };

    // Runs the steps below in order; discards an earlier reverseNormals.
    void rebuild();
    void clearArrays();
    // Sizes the output lists for a build; the builders then overwrite every element.
    void sizeOutputs(std::size_t vertexCount, std::size_t quadCount);
    void buildPath();
    void buildCircle();
    void buildVerticesSmooth();
    void buildVerticesFlat();
    // Sizes the ring buffers and the t coordinates, places ring 0 and, in Project mode,
    // measures the closing turn.
    void prepareRings();
    // Ring k in the frame of tangent k, from circlePoints into out.
    void transformRing(int k, RingBuffer& out) const;
    void placeFirstRing();
    // Slides the working ring from path point k - 1 onto the plane of point k.
    void projectRing(int k);
    // Works out the slides, follows the first ring point through them and, from where it comes
    // back, the closing angle and the twist step (sets twisted when rings are to be turned).
    void correctTwist();
    // Moves the working ring on to ring k (k >= 1), by the tube mode.
    void advanceRing(int k);
    // Builds ring k into `turned` (and its normals into turnedNormals when SHADE), with its
    // share of the twist correction where one is due; angle accumulates the turn.
    template <bool SHADE> void buildRing(int k, float& angle);
    template <bool SHADE, bool TURN> void finishRing(int k, float angle);
    // Stores the working ring in circlePoints, where Project mode's slides have always left it.
    void keepLastRing();
    // Writes ring k (k < n) of the smooth mesh into both forms of the mesh.
    void writeSmoothRing(int k);
    // Writes the flat quads between ring k - 1 (previousTurned) and ring k (turned).
    void writeFlatQuads(int k);
    void changeUpAxis(int from, int to);

    float majorRadius = 1.0f;
    float minorRadius = 0.5f;
    float tubeRadius = 0.2f;
    int leavesCount = 3;
    int sectorCount = 180;
    int sideCount = 18;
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

    // Working storage kept between rebuilds so that a rebuild of the same size allocates
    // nothing: the working ring (before its twist turn), the ring as written and the one before
    // it, normals before and after the turn, ring 0 as written, t per ring point, s repeated along
    // the ring, and the slides of Project mode.
    RingBuffer ring;
    RingBuffer turned;
    RingBuffer previousTurned;
    RingBuffer ringNormals;
    RingBuffer turnedNormals;
    RingBuffer firstTurned;
    std::vector<float> sideCoords;
    std::vector<float> ringCoords;
    std::vector<RingSlide> ringSlides;
    bool twisted = false;
    float closingAngle = 0.0f;
    float twistStep = 0.0f;
};
