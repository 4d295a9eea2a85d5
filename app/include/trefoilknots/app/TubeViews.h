#pragma once

#include <trefoilknots/app/TubeFrames.h>
#include <trefoilknots/math/Matrix4.h>

#include <vector>

namespace trefoil {

class TrefoilKnot;
class Torus;

// Line views of how a tube mesh is made, drawn over (or instead of) the lit surface with a small
// core-profile shader of their own: the path curve the tube follows, the cross-section ring at
// every sector, the vertex normals as short lines, the seam where ring 0 meets ring n, and the
// wireframe: the edges of every triangle the surface is drawn with. Each mesh slot keeps its own
// vertex array with one vertex buffer (positions only) and one index buffer (the mesh's line
// indices).
//
// Lifecycle: create() after the context is current; rebuild(slot, mesh) whenever that mesh is
// rebuilt or turned inside out, since the views show the mesh as it was at its last rebuild;
// destroy() before the context goes. GL names are plain ids, 0 meaning none; the destructor makes
// no GL call. Every function needs the context current and the GL entry points loaded, except
// draw with no view on, which makes no GL call at all.
//
// Drawing leaves the GL state as it found it: current program, vertex array, array buffer, line
// width, depth test and depth function (and it touches neither polygon offset nor blending).
// draw() allocates nothing; rebuild() keeps its CPU lists, so rebuilding a mesh of the same
// size allocates nothing on the CPU either. Not safe for concurrent use.
class TubeViews {
public:
    enum class Slot { FlatKnot = 0, SmoothKnot = 1, Torus = 2 };
    static constexpr int SLOT_COUNT = 3;

    // Which views to draw; all off draws nothing.
    struct Flags {
        bool path = false;
        bool rings = false;
        bool normals = false;
        bool seam = false;
        bool wireframe = false;
        bool frame = false; // the frame of every ring
        bool rotationMinimising =
            false; // that frame: the rotation-minimising one, not the builder's
        bool any() const { return path || rings || normals || seam || wireframe || frame; }
    };

    // The knots' views' colours, r, g, b, a in [0, 1]; all opaque.
    static constexpr float PATH_COLOUR[4] = {1.0f, 0.85f, 0.1f, 1};
    static constexpr float RINGS_COLOUR[4] = {0.1f, 0.8f, 1.0f, 1};
    static constexpr float NORMALS_COLOUR[4] = {0.3f, 1.0f, 0.3f, 1};
    static constexpr float SEAM_COLOUR[4] = {1.0f, 0.1f, 0.5f, 1};
    static constexpr float WIREFRAME_COLOUR[4] = {0.55f, 0.55f, 1.0f, 1};
    // The frame's tangent, first and second axis; drawn through the surface, as the path is.
    static constexpr float TANGENT_COLOUR[4] = {1.0f, 0.25f, 0.25f, 1};
    static constexpr float FIRST_AXIS_COLOUR[4] = {0.25f, 1.0f, 0.25f, 1};
    static constexpr float SECOND_AXIS_COLOUR[4] = {0.3f, 0.5f, 1.0f, 1};
    // The torus's views have colours of their own, so that they are told from the knots' lines
    // where the torus lies over a knot; its frame is the knots' red, green and blue, darker.
    static constexpr float TORUS_PATH_COLOUR[4] = {1.0f, 0.5f, 0.0f, 1};
    static constexpr float TORUS_RINGS_COLOUR[4] = {0.75f, 0.35f, 1.0f, 1};
    static constexpr float TORUS_NORMALS_COLOUR[4] = {0.0f, 0.7f, 0.6f, 1};
    static constexpr float TORUS_SEAM_COLOUR[4] = {0.65f, 1.0f, 0.0f, 1};
    static constexpr float TORUS_WIREFRAME_COLOUR[4] = {1.0f, 0.6f, 0.8f, 1};
    static constexpr float TORUS_TANGENT_COLOUR[4] = {0.65f, 0.0f, 0.0f, 1};
    static constexpr float TORUS_FIRST_AXIS_COLOUR[4] = {0.0f, 0.55f, 0.0f, 1};
    static constexpr float TORUS_SECOND_AXIS_COLOUR[4] = {0.0f, 0.0f, 0.8f, 1};

    // One mesh's colours for each view: the knots' (both knot slots) or the torus's.
    struct Colours {
        const float* path;
        const float* rings;
        const float* normals;
        const float* seam;
        const float* wireframe;
        const float* tangent;
        const float* firstAxis;
        const float* secondAxis;
    };
    static const Colours& colours(Slot slot);

    // Frame lines are this many tube radii long: they reach out of the tube.
    static constexpr float FRAME_LENGTH = 1.6f;
    // Normal lines are this fraction of the tube's radius (the knot's tube radius, the torus's
    // minor radius) long.
    static constexpr float NORMAL_LENGTH = 0.5f;

    TubeViews() = default;
    TubeViews(const TubeViews&) = delete;
    TubeViews& operator=(const TubeViews&) = delete;

    // Compiles and links the views' program; a failure writes the driver's log to standard output
    // after a "===== ... Log =====" header and returns false (draw then draws nothing). Leaves
    // the current program as it was. Calling it again first deletes the earlier program.
    bool create();
    // Deletes the program and every slot's buffers and vertex array; names return to 0.
    void destroy();

    // Takes the mesh's current positions, normals, line indices, rings and path into the slot's
    // buffers (created on first use). The torus's path is the circle of its major radius about
    // its up axis, sampled at its sectors. Leaves the bound vertex array and array buffer as
    // they were.
    void rebuild(Slot slot, const TrefoilKnot& knot);
    void rebuild(Slot slot, const Torus& torus);

    // Draws the flagged views of the slot with the model-view-projection matrix (column-major,
    // as the scene's). Lines on the surface (rings, normals, seam, wireframe) are depth-tested
    // and pulled a little towards the eye so that they show on the surface they lie on; the
    // path, inside the tube, is drawn through it. Nothing happens, and no GL call is made, when
    // no view is on, the program is not built or the slot was never rebuilt.
    void draw(Slot slot, const Flags& flags, const Matrix4& modelViewProjection) const;

    // What a slot holds since its last rebuild, 0 before: the rings drawn (sectors + 1), the
    // points per ring (sides + 1) and the wireframe's line indices (two per triangle edge).
    int ringCount(Slot slot) const { return slots[index(slot)].ringCount; }
    int ringPointCount(Slot slot) const { return slots[index(slot)].ringPointCount; }
    unsigned int wireIndexCount(Slot slot) const { return slots[index(slot)].wireIndexCount; }
    // The turn, in degrees in [0, 360), by which the rotation-minimising frame comes back at the
    // end of the slot's path since its last rebuild: what a tube on it would have to close.
    float rotationMinimisingTwist(Slot slot) const { return slots[index(slot)].minimisingTwist; }
    unsigned int program() const { return programName; }

private:
    // One slot's GL objects and where each view lies in its vertex buffer, in vertices. The
    // buffer holds, in order: the mesh's positions (for the wireframe's indices), the path as
    // a strip, the rings as segment pairs ring after ring, and the normals as segment pairs.
    struct SlotBuffers {
        unsigned int vertexArray = 0;
        unsigned int vertexBuffer = 0;
        unsigned int indexBuffer = 0;
        unsigned int wireIndexCount = 0;
        int pathFirst = 0, pathCount = 0;
        int ringsFirst = 0, ringCount = 0, ringPointCount = 0;
        int normalsFirst = 0, normalsCount = 0;
        // The frames: the builder's, then the rotation-minimising ones, each as three blocks
        // of one segment per ring (tangents, first axes, second axes).
        int framesFirst = 0, frameRings = 0;
        float minimisingTwist = 0;
    };

    static int index(Slot slot) { return static_cast<int>(slot); }
    // With the path already in `lines`: appends the rings and the normals of the mesh (a
    // TrefoilKnot, whose vertices run ring after ring, or a Torus, whose rings run across its
    // rows: ringMajor false), then uploads the slot.
    template <typename Mesh>
    void finish(Slot slot, const Mesh& mesh, float tubeRadius, bool ringMajor);

    unsigned int programName = 0;
    int matrixLocation = -1;
    int colourLocation = -1;
    int depthPullLocation = -1;
    float widestLine = 1;
    SlotBuffers slots[SLOT_COUNT];
    // The path, ring and normal segments of the latest rebuild, 3 floats per vertex; kept so
    // that its capacity is reused.
    std::vector<float> lines;
    // The wireframe's line indices of the latest rebuild, kept for the same reason, and the
    // frames' inputs and results.
    std::vector<unsigned int> wire;
    std::vector<Vector3> framePath;
    std::vector<Vector3> frameFirstPoints;
    std::vector<RingFrame> frames;
};

} // namespace trefoil
