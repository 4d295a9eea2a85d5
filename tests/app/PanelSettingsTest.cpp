/*
 * Checks how panel settings travel between the meshes, the application state and an edited copy.
 * Most tests build a scene with two knots, a torus and a default state, capture its settings,
 * change some fields and apply them back. They then compare the geometry, the state and the
 * reported changes with what the edit should have left. Meshes that count their rebuilds show
 * whether several edits were folded into one rebuild, and whether a turn, a reversal or a refused
 * value avoided one. Out-of-range counts are clamped, while bad radii, choices and non-finite
 * numbers leave the old value in place. The last tests cover lighting, texture and camera values,
 * the light marker and the per-tab resets.
 */
#include <trefoilknots/app/PanelSettings.h>

#include <trefoilknots/geometry/Torus.h>
#include <trefoilknots/geometry/TrefoilKnot.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace trefoil;

namespace {

// The real meshes, counting every operation that rebuilds them, so that a test sees how often an
// apply step rebuilt and the geometry it left.
struct CountingKnot : TrefoilKnot {
    using TrefoilKnot::TrefoilKnot;
    // Grows with each counted call and never resets itself; Scene::apply zeroes it, so a reading
    // covers the latest apply.
    int rebuilds = 0;
    // One call adds one however many of the nine values differ, which is how an edit of many
    // fields can stay at a single rebuild. The parameters end with up axis then tube mode, the
    // reverse of their order in KnotSettings.
    void set(float a, float b, float c, int l, int n, int m, bool s, int u, int t) {
        ++rebuilds;
        TrefoilKnot::set(a, b, c, l, n, m, s, u, t);
    }
    // The comma operator bumps the counter before the base setter runs, so the single-value
    // setters add one each. Changing three values through three of them would count 3 and fail a
    // case that allows 1. Turning the up axis and reversing the normals are not wrapped here, so
    // they leave the count alone.
    void setMajorRadius(float r) { ++rebuilds, TrefoilKnot::setMajorRadius(r); }
    void setMinorRadius(float r) { ++rebuilds, TrefoilKnot::setMinorRadius(r); }
    void setTubeRadius(float r) { ++rebuilds, TrefoilKnot::setTubeRadius(r); }
    void setLeavesCount(int n) { ++rebuilds, TrefoilKnot::setLeavesCount(n); }
    void setSectorCount(int n) { ++rebuilds, TrefoilKnot::setSectorCount(n); }
    void setSideCount(int n) { ++rebuilds, TrefoilKnot::setSideCount(n); }
    void setSmooth(bool s) { ++rebuilds, TrefoilKnot::setSmooth(s); }
    void setTubeMode(int t) { ++rebuilds, TrefoilKnot::setTubeMode(t); }
};

// Same scheme as the counting knot, for the values a torus has: no leaves, tube radius or tube
// mode. Its up axis is likewise uncounted, so a pure turn is expected to show 0 rebuilds.
struct CountingTorus : Torus {
    using Torus::Torus;
    int rebuilds = 0;
    void set(float a, float b, int n, int m, bool s, int u) {
        ++rebuilds;
        Torus::set(a, b, n, m, s, u);
    }
    void setMajorRadius(float r) { ++rebuilds, Torus::setMajorRadius(r); }
    void setMinorRadius(float r) { ++rebuilds, Torus::setMinorRadius(r); }
    void setSectorCount(int n) { ++rebuilds, Torus::setSectorCount(n); }
    void setSideCount(int n) { ++rebuilds, Torus::setSideCount(n); }
    void setSmooth(bool s) { ++rebuilds, Torus::setSmooth(s); }
};

// The program's three meshes and scene as they start.
struct Scene {
    // The arguments are major, minor and tube radius, leaves, sectors, sides, smooth, up axis and
    // tube mode. Expected values in the tests below lean on these numbers, so a change here has to
    // be carried into them.
    CountingKnot flat{1.0f, 0.5f, 0.2f, 3, 60, 6, false, 3, 0};
    CountingKnot smooth{1.0f, 0.5f, 0.2f, 3, 180, 18, true, 3, 0};
    CountingTorus torus{1.0f, 0.5f, 36, 18, true, 3};
    AppState state;

    PanelSettings capture() const { return PanelSettings::capture(flat, smooth, torus, state); }
    // Zeroes the three counters first, so they hold what this apply did and not what an earlier
    // apply or a direct setter call in the test added.
    AppliedChanges apply(const PanelSettings& s) {
        flat.rebuilds = smooth.rebuilds = torus.rebuilds = 0;
        return s.applyTo(flat, smooth, torus, state);
    }
};

// The interleaved size is in bytes, so dividing by 4 gives the number of floats. The braces pick
// the iterator-range constructor, because pointers cannot convert to float elements. The result is
// a copy, so it stays valid as a "before" picture when the mesh is rebuilt later.
template <typename Mesh> std::vector<float> verticesOf(const Mesh& m) {
    const float* v = m.getInterleavedVertices();
    return {v, v + m.getInterleavedVertexSize() / 4};
}
template <typename Mesh> std::vector<unsigned> indicesOf(const Mesh& m) {
    return {m.getIndices(), m.getIndices() + m.getIndexCount()};
}
// Takes the wanted mesh by value so that it can be reversed without touching the caller's. A
// freshly built mesh faces outwards, so reversing it once gives the inside-out form. The
// comparison is exact, with no tolerance: a turned or rebuilt mesh must hold the very floats that
// direct construction gives, and the same index order.
void expectSameMesh(const TrefoilKnot& got, TrefoilKnot wanted, bool insideOut) {
    if (insideOut) {
        wanted.reverseNormals();
    }
    EXPECT_EQ(verticesOf(got), verticesOf(wanted));
    EXPECT_EQ(indicesOf(got), indicesOf(wanted));
}

// Reversing twice must bring a mesh back to facing outwards, and the check has to read this from
// the geometry whatever the shading, tube mode or axis.
TEST(PanelSettingsTest, InsideOutFollowsReverseNormalsAndRebuilds) {
    // Every builder: both shadings, both tube modes, and the torus.
    const std::vector<TrefoilKnot> knots = {
        {1.0f, 0.5f, 0.2f, 3, 60, 6, false, 3, 0},
        {1.0f, 0.5f, 0.2f, 3, 180, 18, true, 3, 0},
        {1.0f, 0.5f, 0.2f, 5, 40, 2, true, 1, 1},
        {1.0f, 0.5f, 0.2f, 2, 18, 3, false, 2, 1},
    };
    // The loop variable is a copy, so the steps below build on one another for one knot and leave
    // the list as it was. The sector counts 60, 180, 40 and 18 differ, so the trace names the
    // failing knot.
    for (TrefoilKnot knot : knots) {
        SCOPED_TRACE(testing::Message() << knot.getSectorCount() << " sectors");
        EXPECT_FALSE(isInsideOut(knot));
        knot.reverseNormals();
        EXPECT_TRUE(isInsideOut(knot));
        // Picks an axis other than the current one: 3 goes to 1, while 1 and 2 go to 3. The turn
        // is therefore a real one for all four knots.
        knot.setUpAxis(knot.getUpAxis() == 3 ? 1 : 3); // a turn keeps it
        EXPECT_TRUE(isInsideOut(knot));
        knot.reverseNormals();
        EXPECT_FALSE(isInsideOut(knot));
        knot.reverseNormals();
        // Adding one makes the count really change, 3 to 4 or 5 to 6, and stays inside the allowed
        // leaves, so the setter has a rebuild to do.
        knot.setLeavesCount(knot.getLeavesCount() + 1); // a rebuild undoes it
        EXPECT_FALSE(isInsideOut(knot));
    }
    // The second torus has 3 sectors and 2 sides, the smallest counts the panel allows, so the
    // check must also work on the coarsest mesh.
    for (Torus t : {Torus(1.0f, 0.5f, 36, 18, true, 3), Torus(1.0f, 0.5f, 3, 2, false, 2)}) {
        EXPECT_FALSE(isInsideOut(t));
        t.reverseNormals();
        EXPECT_TRUE(isInsideOut(t));
    }
}

TEST(PanelSettingsTest, CaptureShowsWhatTheKeysDid) {
    Scene scene;
    scene.flat.reverseNormals(); // Space turns both knots, N rebuilds both
    scene.smooth.reverseNormals();
    scene.state.fillMode = 2;
    scene.state.showTorus = false;
    // Angles are captured as they stand: -30 stays negative and 400 is not wrapped to 40.
    scene.state.modelAngleX = -30;
    scene.state.modelAngleY = 400;
    scene.state.viewDistance = -1.5f;
    PanelSettings s = scene.capture();
    EXPECT_TRUE(s.flatKnot.insideOut);
    EXPECT_TRUE(s.smoothKnot.insideOut);
    // The fields run fill mode, torus shown, angle X, angle Y, view distance.
    EXPECT_EQ(s.scene, (SceneSettings{2, false, -30, 400, -1.5f}));
    // After the smooth flag come tube mode 0, up axis 3 and the inside-out flag. The constructor
    // takes the axis before the tube mode, so copying arguments from one list to the other would
    // swap them.
    EXPECT_EQ(s.smoothKnot, (KnotSettings{1, 0.5f, 0.2f, 3, 180, 18, true, 0, 3, true}));

    // Changing the leaves rebuilds both knots, which drops the earlier reversal. The second
    // capture must therefore read inside out as false again, which shows that the flag comes from
    // the present mesh.
    scene.flat.setLeavesCount(4);
    scene.smooth.setLeavesCount(4);
    s = scene.capture();
    EXPECT_EQ(s.flatKnot, (KnotSettings{1, 0.5f, 0.2f, 4, 60, 6, false, 0, 3, false}));
    EXPECT_EQ(s.smoothKnot.leaves, 4);
    EXPECT_FALSE(s.smoothKnot.insideOut);
}

// Rebuilds and changes are stated apart because a mesh can change without being rebuilt: a turn or
// a reversal reports a change with 0 rebuilds.
struct ApplyCase {
    const char* name;
    std::function<void(PanelSettings&)> change;
    int flatRebuilds, smoothRebuilds, torusRebuilds;
    bool flatChanged, smoothChanged, torusChanged;
};

// Each case changes the start settings and states how many rebuilds each mesh may take; the
// geometry left must then equal a mesh built directly with the settings applied.
TEST(PanelSettingsTest, ApplyRebuildsEachChangedMeshOnce) {
    // NaN compares false with everything, so a plain test for "zero or less" would let it through;
    // the refused radii case covers that.
    const float nan = std::nanf("");
    const ApplyCase cases[] = {
        {"nothing", [](PanelSettings&) {}, 0, 0, 0, false, false, false},
        {"smooth sectors", [](PanelSettings& s) { s.smoothKnot.sectors = 360; }, 0, 1, 0, false,
         true, false},
        {"every rebuilt value of the flat knot at once",
         [](PanelSettings& s) { s.flatKnot = {1.5f, 0.25f, 0.3f, 7, 100, 9, true, 1, 1, false}; },
         1, 0, 0, true, false, false},
        {"both knots and the torus",
         [](PanelSettings& s) {
             // Two fields of the torus change together here and still may cost just one rebuild,
             // as may the single edits of the two knots.
             s.flatKnot.sides = 8;
             s.smoothKnot.leaves = 12;
             s.torus.sectors = 72;
             s.torus.minorRadius = 0.25f;
         },
         1, 1, 1, true, true, true},
        {"up axis only: a turn", [](PanelSettings& s) { s.smoothKnot.upAxis = 2; }, 0, 0, 0, false,
         true, false},
        {"torus up axis only: a turn", [](PanelSettings& s) { s.torus.upAxis = 1; }, 0, 0, 0, false,
         false, true},
        {"inside out only", [](PanelSettings& s) { s.flatKnot.insideOut = true; }, 0, 0, 0, true,
         false, false},
        {"inside out with a rebuild",
         [](PanelSettings& s) {
             // A rebuild undoes a reversal, so the mesh has to be reversed after it is rebuilt.
             // Done the other way round, the knot would end up facing outwards and the comparison
             // with a reversed mesh would fail.
             s.smoothKnot.insideOut = true;
             s.smoothKnot.smooth = false;
             s.smoothKnot.upAxis = 1;
         },
         0, 1, 0, false, true, false},
        {"refused radii",
         [=](PanelSettings& s) {
             // Zero, negative and NaN radii are spread over all three meshes. Refusal means no
             // rebuild, no reported change and the old radius still there in the next capture.
             s.flatKnot.majorRadius = 0;
             s.flatKnot.minorRadius = -1;
             s.smoothKnot.tubeRadius = nan;
             s.torus.majorRadius = -2;
         },
         0, 0, 0, false, false, false},
        {"refused choices",
         [](PanelSettings& s) {
             // These values sit just past the ranges: the tube mode is 0 or 1 and the up axis 1 to
             // 3.
             s.flatKnot.tubeMode = 2;
             s.smoothKnot.upAxis = 0;
             s.torus.upAxis = 4;
         },
         0, 0, 0, false, false, false},
        {"a count clamped onto the current value",
         [](PanelSettings& s) {
             // All four numbers equal the starting ones, so the request differs from the mesh in
             // nothing and must not cost a rebuild.
             s.flatKnot.leaves = 3;
             s.smoothKnot.sides = 18;
             s.torus.sides = 18;
             s.flatKnot.sectors = 60;
         },
         0, 0, 0, false, false, false},
    };
    // A new scene for each case keeps one case's edits out of the next.
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        // Starting from a capture means that all fields the case leaves alone already match the
        // scene, so any reported change comes from the case's own edit.
        PanelSettings wanted = scene.capture();
        c.change(wanted);
        const AppliedChanges changes = scene.apply(wanted);
        EXPECT_EQ(scene.flat.rebuilds, c.flatRebuilds);
        EXPECT_EQ(scene.smooth.rebuilds, c.smoothRebuilds);
        EXPECT_EQ(scene.torus.rebuilds, c.torusRebuilds);
        EXPECT_EQ(changes.flatKnot, c.flatChanged);
        EXPECT_EQ(changes.smoothKnot, c.smoothChanged);
        EXPECT_EQ(changes.torus, c.torusChanged);
        EXPECT_FALSE(changes.fillMode);

        // What the panel shows next frame: what was asked for, or where it was refused, what
        // there was.
        const PanelSettings after = scene.capture();
        // A case that expects no rebuild and no change is compared with the untouched start. This
        // matters for the NaN radius, since settings holding NaN would never equal the captured
        // ones. The "nothing" case also lands here, where both candidates are the same. A turn has
        // 0 rebuilds but a change flag, so it is compared with what was asked.
        const bool refused = c.flatRebuilds + c.smoothRebuilds + c.torusRebuilds == 0 &&
                             !c.flatChanged && !c.smoothChanged && !c.torusChanged;
        const PanelSettings expected = refused ? Scene().capture() : wanted;
        EXPECT_EQ(after.flatKnot, expected.flatKnot);
        EXPECT_EQ(after.smoothKnot, expected.smoothKnot);
        EXPECT_EQ(after.torus, expected.torus);
        // The reference mesh is built from the settings captured afterwards, which were just
        // matched with the expected ones. A capture that told the right values over stale geometry
        // would fail here.
        expectSameMesh(scene.flat,
                       TrefoilKnot(after.flatKnot.majorRadius, after.flatKnot.minorRadius,
                                   after.flatKnot.tubeRadius, after.flatKnot.leaves,
                                   after.flatKnot.sectors, after.flatKnot.sides,
                                   after.flatKnot.smooth, after.flatKnot.upAxis,
                                   after.flatKnot.tubeMode),
                       after.flatKnot.insideOut);
        expectSameMesh(scene.smooth,
                       TrefoilKnot(after.smoothKnot.majorRadius, after.smoothKnot.minorRadius,
                                   after.smoothKnot.tubeRadius, after.smoothKnot.leaves,
                                   after.smoothKnot.sectors, after.smoothKnot.sides,
                                   after.smoothKnot.smooth, after.smoothKnot.upAxis,
                                   after.smoothKnot.tubeMode),
                       after.smoothKnot.insideOut);
        const TorusSettings& t = after.torus;
        const Torus directTorus(t.majorRadius, t.minorRadius, t.sectors, t.sides, t.smooth,
                                t.upAxis);
        EXPECT_EQ(verticesOf(scene.torus), verticesOf(directTorus));
    }
}

// The ranges are leaves 2 to 20, knot sectors 18 to 720, torus sectors 3 to 720, and sides 2 to 64
// for both shapes. A count beyond an end moves to that end rather than being refused: asking for
// 333 gives 20 leaves, 333 sectors and 64 sides.
TEST(PanelSettingsTest, CountsAreClampedToTheirRanges) {
    struct Case {
        int asked;
        int knotLeaves, knotSectors, knotSides, torusSectors, torusSides;
    };
    // Each end, one step inside and outside it, values in between, and far past both ends.
    const Case cases[] = {
        {INT_MIN, 2, 18, 2, 3, 2},   {-5, 2, 18, 2, 3, 2},         {1, 2, 18, 2, 3, 2},
        {2, 2, 18, 2, 3, 2},         {3, 3, 18, 3, 3, 3},          {4, 4, 18, 4, 4, 4},
        {17, 17, 18, 17, 17, 17},    {18, 18, 18, 18, 18, 18},     {19, 19, 19, 19, 19, 19},
        {20, 20, 20, 20, 20, 20},    {21, 20, 21, 21, 21, 21},     {25, 20, 25, 25, 25, 25},
        {63, 20, 63, 63, 63, 63},    {64, 20, 64, 64, 64, 64},     {65, 20, 65, 64, 65, 64},
        {333, 20, 333, 64, 333, 64}, {719, 20, 719, 64, 719, 64},  {720, 20, 720, 64, 720, 64},
        {721, 20, 720, 64, 720, 64}, {5000, 20, 720, 64, 720, 64}, {INT_MAX, 20, 720, 64, 720, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Scene scene;
        PanelSettings wanted = scene.capture();
        // One asked number goes into five fields over three meshes. Each field is clamped by its
        // own range, so 17 becomes 18 knot sectors yet stays 17 leaves and 17 torus sectors.
        wanted.smoothKnot.leaves = c.asked;
        wanted.smoothKnot.sectors = c.asked;
        wanted.flatKnot.sides = c.asked;
        wanted.torus.sectors = c.asked;
        wanted.torus.sides = c.asked;
        scene.apply(wanted);
        // Reads the meshes themselves, so the clamp must have reached the geometry's own counts
        // and not just the settings.
        EXPECT_EQ(scene.smooth.getLeavesCount(), c.knotLeaves);
        EXPECT_EQ(scene.smooth.getSectorCount(), c.knotSectors);
        EXPECT_EQ(scene.flat.getSideCount(), c.knotSides);
        EXPECT_EQ(scene.torus.getSectorCount(), c.torusSectors);
        EXPECT_EQ(scene.torus.getSideCount(), c.torusSides);
    }
}

// A choice is taken inside its range only; anything else, however far out, leaves the one the
// mesh has.
TEST(PanelSettingsTest, ChoicesOutsideTheirRangesAreRefused) {
    const struct {
        // The same number is tried as both up axes and as the tube mode. Asking for 2 is a valid
        // axis but no tube mode, so the axis becomes 2 while the tube mode stays 0. Clamping
        // instead of refusing would turn 5 into axis 3, which looks the same here, but would turn
        // 0 into axis 1, which fails.
        int asked;
        int upAxis;   // from 3 (Z)
        int tubeMode; // from 0 (Project)
    } cases[] = {
        {INT_MIN, 3, 0}, {-1, 3, 0}, {0, 3, 0}, {1, 1, 1},       {2, 2, 0},
        {3, 3, 0},       {4, 3, 0},  {5, 3, 0}, {INT_MAX, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        Scene scene;
        PanelSettings wanted = scene.capture();
        wanted.smoothKnot.upAxis = c.asked;
        wanted.torus.upAxis = c.asked;
        wanted.flatKnot.tubeMode = c.asked;
        scene.apply(wanted);
        EXPECT_EQ(scene.smooth.getUpAxis(), c.upAxis);
        EXPECT_EQ(scene.torus.getUpAxis(), c.upAxis);
        EXPECT_EQ(scene.flat.getTubeMode(), c.tubeMode);
    }
}

TEST(PanelSettingsTest, SceneValuesAndTheLeavesKeyFollow) {
    Scene scene;
    PanelSettings wanted = scene.capture();
    // The angle -720 is two full turns and must arrive unreduced.
    wanted.scene = {1, false, 12.5f, -720, 9};
    AppliedChanges changes = scene.apply(wanted);
    EXPECT_TRUE(changes.fillMode);
    EXPECT_EQ(scene.state.fillMode, 1);
    EXPECT_FALSE(scene.state.showTorus);
    EXPECT_EQ(scene.state.modelAngleX, 12.5f);
    EXPECT_EQ(scene.state.modelAngleY, -720);
    EXPECT_EQ(scene.state.viewDistance, 9);

    changes = scene.apply(wanted); // the same again: no GL state to set
    EXPECT_FALSE(changes.fillMode);
    // Both numbers lie just outside the fill modes. The state keeps mode 1, and no change is
    // reported, so the caller is not told to set a mode that was not taken.
    for (const int refused : {-1, 3}) {
        wanted.scene.fillMode = refused;
        EXPECT_FALSE(scene.apply(wanted).fillMode);
        EXPECT_EQ(scene.state.fillMode, 1);
    }

    // The N key steps from the smooth knot's count, the one the overlay shows, and from beyond
    // its cycle goes on to 2 as it does from 10.
    const std::pair<int, int> leaves[] = {{5, 5}, {10, 10}, {11, 10}, {20, 10}, {2, 2}};
    for (const auto& [asked, keyCount] : leaves) {
        wanted.smoothKnot.leaves = asked;
        scene.apply(wanted);
        EXPECT_EQ(scene.state.leafCount, keyCount) << asked;
    }
}

// Every coordinate, normal and texture coordinate of the mesh is finite.
template <typename Mesh> bool isFinite(const Mesh& mesh) {
    // The byte size divided by the size of a float gives the end of the range, so positions,
    // normals and texture coordinates are checked in one sweep.
    const float* v = mesh.getInterleavedVertices();
    return std::all_of(v, v + mesh.getInterleavedVertexSize() / sizeof(float),
                       [](float f) { return std::isfinite(f); });
}

// A typed value that is not finite, or a finite radius outside the range in which the mesh class
// keeps its mesh finite (1e30 as a knot's major radius squares past the float range in the
// normals; meshgen refuses the same), leaves the mesh and the scene as they were; a radius
// inside it is taken.
TEST(PanelSettingsTest, TypedValuesKeepTheMeshesAndTheSceneFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float radius;
        bool knotTaken[3]; // major, minor, tube radius
        bool torusTaken;   // major or minor radius
    };
    // The value 1e30 is a finite float, but its square is far beyond the float maximum of about
    // 3.4e38, so a check for finiteness alone would not be enough. The last two rows, 1000 and
    // 0.01, are wide-apart radii that must still be taken.
    const Case cases[] = {
        {inf, {false, false, false}, false},   {-inf, {false, false, false}, false},
        {nan, {false, false, false}, false},   {-1, {false, false, false}, false},
        {1e30f, {false, false, false}, false}, {3e38f, {false, false, false}, false},
        {1000, {true, true, true}, true},      {0.01f, {true, true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        // Field 0 is the major radius, 1 the minor and 2 the tube radius. One knot radius is
        // changed at a time, so a refusal can be traced to that field.
        for (int field = 0; field < 3; ++field) {
            SCOPED_TRACE(field);
            Scene scene;
            const std::vector<float> smoothBefore = verticesOf(scene.smooth);
            const std::vector<float> torusBefore = verticesOf(scene.torus);
            PanelSettings wanted = scene.capture();
            // Pointers into the wanted settings let the field number choose which radius is
            // written.
            float* knotRadii[] = {&wanted.smoothKnot.majorRadius, &wanted.smoothKnot.minorRadius,
                                  &wanted.smoothKnot.tubeRadius};
            *knotRadii[field] = c.radius;
            (field == 0 ? wanted.torus.majorRadius : wanted.torus.minorRadius) = c.radius;
            scene.apply(wanted);
            EXPECT_TRUE(isFinite(scene.smooth));
            EXPECT_TRUE(isFinite(scene.torus));
            // Both accepted radii differ from all the starting ones, so a taken value must move
            // the vertices and a refused one must leave them identical.
            EXPECT_EQ(verticesOf(scene.smooth) != smoothBefore, c.knotTaken[field]);
            // After a refusal the capture still holds the old radius and so differs from the
            // request. For NaN the two differ in any case, which is why the vertices are compared
            // as well.
            EXPECT_EQ(scene.capture().smoothKnot == wanted.smoothKnot, c.knotTaken[field]);
            // The torus has no tube radius, so field 2 writes its minor radius a second time;
            // field 1 has already checked that.
            if (field < 2) {
                EXPECT_EQ(verticesOf(scene.torus) != torusBefore, c.torusTaken);
            }
        }
    }

    Scene scene;
    PanelSettings wanted = scene.capture();
    // Sets known finite values first, so that the checks below can tell "left as it was" from "put
    // back to the start".
    wanted.scene = {0, true, 12, -30, 7};
    scene.apply(wanted);
    for (const float refused : {inf, -inf, nan}) {
        SCOPED_TRACE(refused);
        for (float SceneSettings::*field :
             {&SceneSettings::modelAngleX, &SceneSettings::modelAngleY,
              &SceneSettings::viewDistance}) {
            // Works on a fresh copy, so a single field holds the bad number and the other two stay
            // valid. Three bad numbers times three fields make nine tries, and 12, -30 and 7 must
            // survive them all.
            PanelSettings typed = wanted;
            typed.scene.*field = refused;
            scene.apply(typed);
            EXPECT_EQ(scene.state.modelAngleX, 12);
            EXPECT_EQ(scene.state.modelAngleY, -30);
            EXPECT_EQ(scene.state.viewDistance, 7);
        }
    }
}

} // namespace

namespace {

// As namespace-scope constants these can be used in the lambdas of the table below without being
// captured.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// The lighting, texture and camera values reach the state as given when they are in range, and
// each refused value leaves the state's own, the rest of the edit taken.
TEST(PanelSettingsTest, LightingTextureAndCameraAreTakenWithinTheirRanges) {
    struct Edit {
        const char* what;
        std::function<void(PanelSettings&)> edit;
        // An empty function here says that the edit must leave lighting, texture and camera at
        // their starting values.
        std::function<void(AppState&)> want; // applied to the starting state: what must result
    };
    const Edit edits[] = {
        {"point light",
         [](PanelSettings& s) {
             s.lighting.light.position = {1, 2, 3, 1};
         },
         [](AppState& a) {
             a.lighting.light.position = {1, 2, 3, 1};
         }},
        {"w neither 0 nor 1", [](PanelSettings& s) { s.lighting.light.position[3] = 0.5f; },
         [](AppState&) {}},
        {"no direction",
         [](PanelSettings& s) {
             // With w at 0 the first three numbers give a direction, and three zeros point
             // nowhere, so the position is refused as a whole.
             s.lighting.light.position = {0, 0, 0, 0};
         },
         [](AppState&) {}},
        {"infinite position", [](PanelSettings& s) { s.lighting.light.position[0] = INF; },
         [](AppState&) {}},
        {"colour clamped",
         [](PanelSettings& s) {
             // Colour components are clamped one by one: 2 becomes 1, -1 becomes 0, and 0.5 passes
             // unchanged.
             s.lighting.light.ambient = {2, -1, 0.5f, 1};
         },
         [](AppState& a) {
             a.lighting.light.ambient = {1, 0, 0.5f, 1};
         }},
        {"NaN component kept",
         [](PanelSettings& s) {
             // NaN cannot be clamped to a meaningful colour, so that component keeps the 0.7 it
             // had while the other three are taken. Refusing the whole colour would fail this
             // case.
             s.lighting.material(Place::Left).diffuse = {NaN, 0.2f, 0.3f, 1};
         },
         [](AppState& a) {
             a.lighting.material(Place::Left).diffuse = {0.7f, 0.2f, 0.3f, 1};
         }},
        {"torus opacity",
         [](PanelSettings& s) { s.lighting.material(Place::Torus).diffuse[3] = 0.9f; },
         [](AppState& a) { a.lighting.material(Place::Torus).diffuse[3] = 0.9f; }},
        {"shininess", [](PanelSettings& s) { s.lighting.material(Place::Right).shininess = 64; },
         [](AppState& a) { a.lighting.material(Place::Right).shininess = 64; }},
        {"negative shininess",
         [](PanelSettings& s) { s.lighting.material(Place::Right).shininess = -1; },
         [](AppState&) {}},
        {"switches",
         [](PanelSettings& s) {
             s.lighting.ambientTerm = false;
             s.lighting.highlight = 1;
             s.lighting.perVertex = true;
             // The last valid choice is the count less one; the next case uses the count itself,
             // the first number past the end.
             s.lighting.shadingView = SHADING_VIEW_CHOICES - 1;
         },
         [](AppState& a) {
             a.lighting.ambientTerm = false;
             a.lighting.highlight = 1;
             a.lighting.perVertex = true;
             a.lighting.shadingView = SHADING_VIEW_CHOICES - 1;
         }},
        {"views out of range",
         [](PanelSettings& s) {
             s.lighting.highlight = 2;
             s.lighting.shadingView = SHADING_VIEW_CHOICES;
         },
         [](AppState&) {}},
        {"texture",
         [](PanelSettings& s) {
             s.texture = {0, 2, 3, true};
         },
         [](AppState& a) {
             a.texture = {0, 2, 3, true};
         }},
        {"texture refused",
         [](PanelSettings& s) {
             s.texture = {3, -1, 0, false};
         },
         [](AppState&) {}},
        {"camera", [](PanelSettings& s) { s.camera = {60, 1, 50, true, false, false, false}; },
         [](AppState& a) { a.camera = {60, 1, 50, true, false, false, false}; }},
        {"near beyond far", [](PanelSettings& s) { s.camera.nearPlane = 200; }, [](AppState&) {}},
        {"near zero, fov kept apart",
         [](PanelSettings& s) {
             // A near plane of 0 is refused, but the field of view edited with it is still taken,
             // so one bad camera value must not block the others.
             s.camera.nearPlane = 0;
             s.camera.fovY = 90;
         },
         [](AppState& a) { a.camera.fovY = 90; }},
        {"fov 180", [](PanelSettings& s) { s.camera.fovY = 180; }, [](AppState&) {}},
        {"far infinite", [](PanelSettings& s) { s.camera.farPlane = INF; }, [](AppState&) {}},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        Scene scene;
        PanelSettings s = scene.capture();
        e.edit(s);
        const AppliedChanges changes = scene.apply(s);
        // The scene's state is also default-built, so this is the same starting point, and the
        // wanted function adds just what should have been accepted.
        AppState want;
        e.want(want);
        EXPECT_EQ(scene.state.lighting, want.lighting);
        EXPECT_EQ(scene.state.texture, want.texture);
        EXPECT_EQ(scene.state.camera, want.camera);
        // The camera counts as changed exactly when an edit was accepted. A refused one, such as a
        // field of view of 180, must report nothing.
        EXPECT_EQ(changes.camera, !(want.camera == AppState().camera));
        EXPECT_FALSE(changes.flatKnot || changes.smoothKnot || changes.torus);
    }
}

// The light marker follows the Light tab, and the captured values are the state's.
TEST(PanelSettingsTest, CaptureAndMarker) {
    Scene scene;
    // Writes the state directly, so the values captured next can have come from nowhere but the
    // state.
    scene.state.lighting.specularTerm = false;
    scene.state.texture.wrap = 1;
    scene.state.camera.fovY = 33;
    PanelSettings s = scene.capture();
    EXPECT_FALSE(s.lighting.specularTerm);
    EXPECT_EQ(s.texture.wrap, 1);
    EXPECT_EQ(s.camera.fovY, 33);
    // The open tab is an input of apply and the marker its result. Opening and closing are both
    // tried, since a marker that was switched on but never off would pass the first half.
    s.lightTabOpen = true;
    scene.apply(s);
    EXPECT_TRUE(scene.state.showLightMarker);
    s.lightTabOpen = false;
    scene.apply(s);
    EXPECT_FALSE(scene.state.showLightMarker);
}

// Each new tab's reset returns its own values and leaves the others.
TEST(PanelSettingsTest, LightingResetsKeepToTheirTab) {
    // Default settings with at least one value moved for each reset below, so a reset has
    // something of its own to restore and something belonging to others that it must keep.
    PanelSettings moved;
    moved.lighting.light.diffuse = {1, 0, 0, 1};
    moved.lighting.diffuseTerm = false;
    moved.lighting.material(Place::Torus).diffuse[3] = 1;
    moved.lighting.shadingView = 3;
    moved.texture.filter = 0;
    moved.camera.orthographic = true;

    PanelSettings light = moved;
    // The light's reset also covers the lighting terms, so the diffuse term returns to on, while
    // the materials and the shading view keep their moved values.
    light.resetLight();
    EXPECT_EQ(light.lighting.light, LIGHT_START);
    EXPECT_TRUE(light.lighting.diffuseTerm);
    EXPECT_EQ(light.lighting.materials, moved.lighting.materials);
    EXPECT_EQ(light.lighting.shadingView, 3);

    PanelSettings materials = moved;
    // Restores the materials, including the torus opacity, but leaves the diffuse term off,
    // because that switch goes with the light's reset.
    materials.resetMaterials();
    EXPECT_EQ(materials.lighting.materials, LIGHTING_START.materials);
    EXPECT_EQ(materials.lighting.light, moved.lighting.light);
    EXPECT_FALSE(materials.lighting.diffuseTerm);

    PanelSettings shading = moved;
    // The shading view goes from 3 back to 0, and the red light must stay.
    shading.resetShading();
    EXPECT_EQ(shading.lighting.shadingView, 0);
    EXPECT_EQ(shading.lighting.light, moved.lighting.light);

    PanelSettings texture = moved;
    // Texture and camera are checked against each other: each reset must leave the other's moved
    // values as they are.
    texture.resetTexture();
    EXPECT_EQ(texture.texture, TEXTURE_START);
    EXPECT_EQ(texture.camera, moved.camera);

    PanelSettings camera = moved;
    camera.resetCamera();
    EXPECT_EQ(camera.camera, CAMERA_START);
    EXPECT_EQ(camera.texture, moved.texture);
}

} // namespace
