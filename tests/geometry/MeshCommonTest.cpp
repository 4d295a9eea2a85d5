// Behaviour the knot and the torus share: their sizes for the application's parameters, and
// how setters, the up-axis turn and reverseNormals change (or keep) the lists.

#include "tests/geometry/MeshChecks.h"
#include <trefoilknots/geometry/Torus.h>
#include <trefoilknots/geometry/TrefoilKnot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace trefoil;

namespace {

// The four counts are compared one by one, so a failure names the count that is off. The order of
// the members matters: figuresOf and the case table both fill them by position, and swapping two
// of the same type would still compile.
struct Figures {
    unsigned int vertices;
    unsigned int indices;
    unsigned int triangles;
    unsigned int lineIndices;
};

// Runs the full consistency check before taking the counts, so each case in the table also checks
// index ranges and the interleaved copy. A failed ASSERT inside expectConsistent leaves only that
// helper, so the counts are still returned and compared.
template <class Mesh> Figures figuresOf(const Mesh& mesh) {
    expectConsistent(mesh);
    return {mesh.getVertexCount(), mesh.getIndexCount(), mesh.getTriangleCount(),
            mesh.getLineIndexCount()};
}

TEST(MeshFigures, ApplicationMeshesHaveTheirSizes) {
    struct Case {
        const char* name;
        // Building is deferred to a call so that the mesh is made and checked under the trace of
        // its own case.
        std::function<Figures()> build;
        Figures expected;
    };
    // With n sectors and m sides, a smooth mesh has (n + 1) * (m + 1) vertices because the seams
    // are stored twice, and a flat one has 4 * n * m because quads share none. Both have 6 * n * m
    // indices and 4 * n * m line indices. The smooth knot gives 181 * 19 = 3439 vertices and 6 *
    // 180 * 18 = 19440 indices; the flat one gives 4 * 60 * 6 = 1440 vertices.
    const std::vector<Case> cases = {
        {"smoothKnot",
         [] { return figuresOf(TrefoilKnot(1, 0.5f, 0.2f, 3, 180, 18, true, 3, 0)); },
         {3439, 19440, 6480, 12960}},
        {"flatKnot",
         [] { return figuresOf(TrefoilKnot(1, 0.5f, 0.2f, 3, 60, 6, false, 3, 0)); },
         {1440, 2160, 720, 1440}},
        {"smoothKnot in Transform mode",
         [] { return figuresOf(TrefoilKnot(1, 0.5f, 0.2f, 3, 180, 18, true, 3, 1)); },
         {3439, 19440, 6480, 12960}},
        {"torus",
         [] { return figuresOf(Torus(1, 0.5f, 36, 18, true, 3)); },
         {703, 3888, 1296, 2592}},
        {"flat torus",
         [] { return figuresOf(Torus(1, 0.5f, 36, 18, false, 3)); },
         {2592, 3888, 1296, 2592}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Figures got = c.build();
        EXPECT_EQ(got.vertices, c.expected.vertices);
        EXPECT_EQ(got.indices, c.expected.indices);
        EXPECT_EQ(got.triangles, c.expected.triangles);
        EXPECT_EQ(got.lineIndices, c.expected.lineIndices);
    }
}

// Per mesh type: a mesh to work on, and every setter called with the value already stored.
template <class Mesh> struct MeshTraits;

template <> struct MeshTraits<TrefoilKnot> {
    static TrefoilKnot make(bool smooth = true, int upAxis = 3) {
        return TrefoilKnot(1, 0.5f, 0.2f, 3, 60, 6, smooth, upAxis, 0);
    }
    // Besides the stored values, the list holds out-of-range ones (tube mode 5, up axes 0 and 4),
    // which must be ignored without a rebuild. A refused radius behaves differently and is tested
    // apart, through radiusSetters.
    static std::vector<std::pair<std::string, std::function<void(TrefoilKnot&)>>> sameValue() {
        return {
            {"majorRadius", [](TrefoilKnot& k) { k.setMajorRadius(k.getMajorRadius()); }},
            {"minorRadius", [](TrefoilKnot& k) { k.setMinorRadius(k.getMinorRadius()); }},
            {"tubeRadius", [](TrefoilKnot& k) { k.setTubeRadius(k.getTubeRadius()); }},
            {"leavesCount", [](TrefoilKnot& k) { k.setLeavesCount(k.getLeavesCount()); }},
            {"sectorCount", [](TrefoilKnot& k) { k.setSectorCount(k.getSectorCount()); }},
            {"sideCount", [](TrefoilKnot& k) { k.setSideCount(k.getSideCount()); }},
            {"smooth", [](TrefoilKnot& k) { k.setSmooth(k.getSmooth()); }},
            {"tubeMode", [](TrefoilKnot& k) { k.setTubeMode(k.getTubeMode()); }},
            {"tubeMode refused", [](TrefoilKnot& k) { k.setTubeMode(5); }},
            {"upAxis", [](TrefoilKnot& k) { k.setUpAxis(k.getUpAxis()); }},
            {"upAxis refused", [](TrefoilKnot& k) { k.setUpAxis(0); }},
            {"upAxis refused high", [](TrefoilKnot& k) { k.setUpAxis(4); }},
        };
    }
    static std::vector<std::pair<std::string, std::function<void(TrefoilKnot&, float)>>>
    radiusSetters() {
        return {
            {"majorRadius", [](TrefoilKnot& k, float r) { k.setMajorRadius(r); }},
            {"minorRadius", [](TrefoilKnot& k, float r) { k.setMinorRadius(r); }},
            {"tubeRadius", [](TrefoilKnot& k, float r) { k.setTubeRadius(r); }},
        };
    }
    // The order is that of the constructor's arguments; the expected lists in the constructor test
    // rely on it.
    static std::vector<float> radii(const TrefoilKnot& k) {
        return {k.getMajorRadius(), k.getMinorRadius(), k.getTubeRadius()};
    }
};

template <> struct MeshTraits<Torus> {
    // The counts are the smooth torus's from the size table, so this mesh has 37 * 19 = 703
    // vertices.
    static Torus make(bool smooth = true, int upAxis = 3) {
        return Torus(1, 0.5f, 36, 18, smooth, upAxis);
    }
    static std::vector<std::pair<std::string, std::function<void(Torus&)>>> sameValue() {
        return {
            {"majorRadius", [](Torus& t) { t.setMajorRadius(t.getMajorRadius()); }},
            {"minorRadius", [](Torus& t) { t.setMinorRadius(t.getMinorRadius()); }},
            {"sectorCount", [](Torus& t) { t.setSectorCount(t.getSectorCount()); }},
            {"sideCount", [](Torus& t) { t.setSideCount(t.getSideCount()); }},
            {"smooth", [](Torus& t) { t.setSmooth(t.getSmooth()); }},
            {"upAxis", [](Torus& t) { t.setUpAxis(t.getUpAxis()); }},
            {"upAxis refused", [](Torus& t) { t.setUpAxis(0); }},
            {"upAxis refused high", [](Torus& t) { t.setUpAxis(4); }},
        };
    }
    static std::vector<std::pair<std::string, std::function<void(Torus&, float)>>> radiusSetters() {
        return {
            {"majorRadius", [](Torus& t, float r) { t.setMajorRadius(r); }},
            {"minorRadius", [](Torus& t, float r) { t.setMinorRadius(r); }},
        };
    }
    static std::vector<float> radii(const Torus& t) {
        return {t.getMajorRadius(), t.getMinorRadius()};
    }
};

// The fixture holds nothing: each test builds its own meshes through MeshTraits. A type added to
// the list below needs its own specialization with make, sameValue, radiusSetters and radii, since
// the primary template is only declared.
template <class Mesh> class MeshCommon : public ::testing::Test {};
using MeshTypes = ::testing::Types<TrefoilKnot, Torus>;
TYPED_TEST_SUITE(MeshCommon, MeshTypes);

TYPED_TEST(MeshCommon, ReverseNormalsInvertsOnceAndRestoresTwice) {
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        TypeParam mesh = MeshTraits<TypeParam>::make(smooth);
        // The snapshot owns its data, so it stays as it was while the mesh changes its lists in
        // place.
        const MeshLists before = copyLists(mesh);

        mesh.reverseNormals();
        const MeshLists once = copyLists(mesh);
        expectConsistent(mesh); // the interleaved normals were negated too
        EXPECT_EQ(once.vertices, before.vertices);
        EXPECT_EQ(once.texCoords, before.texCoords);
        EXPECT_EQ(once.lineIndices, before.lineIndices);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the size
        // of one.
        ASSERT_EQ(once.normals.size(), before.normals.size());
        unsigned int notNegated = 0;
        for (std::size_t i = 0; i < once.normals.size(); ++i)
            notNegated += once.normals[i] != -before.normals[i];
        EXPECT_EQ(notNegated, 0u);
        ASSERT_EQ(once.indices.size(), before.indices.size());
        unsigned int notReversed = 0;
        // Negated normals need the opposite winding: triangle (a, b, c) must become (c, b, a),
        // with the middle index staying in place.
        for (std::size_t t = 0; t < once.indices.size(); t += 3) {
            notReversed += once.indices[t] != before.indices[t + 2] ||
                           once.indices[t + 1] != before.indices[t + 1] ||
                           once.indices[t + 2] != before.indices[t];
        }
        EXPECT_EQ(notReversed, 0u);

        mesh.reverseNormals();
        EXPECT_TRUE(copyLists(mesh) == before);
    }
}

// The reversal serves as a marker. A rebuild from unchanged parameters would otherwise give
// identical lists and go unnoticed.
TYPED_TEST(MeshCommon, SetterWithStoredValueDoesNotRebuild) {
    for (const auto& [name, call] : MeshTraits<TypeParam>::sameValue()) {
        SCOPED_TRACE(name);
        TypeParam mesh = MeshTraits<TypeParam>::make();
        mesh.reverseNormals();
        const MeshLists reversed = copyLists(mesh);
        const int axis = mesh.getUpAxis();
        call(mesh);
        // A rebuild would have undone the reversal.
        EXPECT_TRUE(copyLists(mesh) == reversed);
        // The lists alone would not show a refused axis that was stored without turning the mesh.
        EXPECT_EQ(mesh.getUpAxis(), axis);
    }
}

TYPED_TEST(MeshCommon, RefusedRadiusStillRebuilds) {
    // NaN is listed because it compares false with everything, so a test such as value <= 0 would
    // let it through. If it were stored, the radii comparison would fail too, as NaN is not equal
    // to itself.
    const float refused[] = {-1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()};
    const auto setters = MeshTraits<TypeParam>::radiusSetters();
    for (std::size_t s = 0; s < setters.size(); ++s) {
        for (float value : refused) {
            SCOPED_TRACE(setters[s].first + " = " + std::to_string(value));
            TypeParam mesh = MeshTraits<TypeParam>::make();
            const MeshLists built = copyLists(mesh);
            const std::vector<float> radii = MeshTraits<TypeParam>::radii(mesh);
            mesh.reverseNormals();
            setters[s].second(mesh, value);
            EXPECT_EQ(MeshTraits<TypeParam>::radii(mesh), radii);
            // The rebuild undid reverseNormals.
            EXPECT_TRUE(copyLists(mesh) == built);
        }
    }
}

TYPED_TEST(MeshCommon, ConstructorKeepsDefaultsForNonPositiveRadii) {
    TypeParam reference = MeshTraits<TypeParam>::make();
    TypeParam mesh = reference;
    // Moves every radius off its default, so that keeping the stored value can be told from
    // falling back to the default.
    for (const auto& [name, setter] : MeshTraits<TypeParam>::radiusSetters())
        setter(mesh, 2.5f);
    // set with refused radii keeps what is stored.
    if constexpr (std::is_same_v<TypeParam, TrefoilKnot>) {
        // The two types take different argument lists, so each call sits in a branch compiled only
        // for its own type.
        mesh.set(-1, 0, -2, 3, 60, 6, true, 3, 0);
        EXPECT_EQ(MeshTraits<TypeParam>::radii(mesh), (std::vector<float>{2.5f, 2.5f, 2.5f}));
        // A new mesh has no earlier radii to keep, so refused ones leave the defaults 1, 0.5 and
        // 0.2.
        const TrefoilKnot fresh(0, -1, -0.5f, 3, 60, 6, true, 3, 0);
        EXPECT_EQ(MeshTraits<TypeParam>::radii(fresh), (std::vector<float>{1, 0.5f, 0.2f}));
    } else {
        mesh.set(-1, 0, 36, 18, true, 3);
        EXPECT_EQ(MeshTraits<TypeParam>::radii(mesh), (std::vector<float>{2.5f, 2.5f}));
        const Torus fresh(0, -1, 36, 18, true, 3);
        EXPECT_EQ(MeshTraits<TypeParam>::radii(fresh), (std::vector<float>{1, 0.5f}));
    }
}

TYPED_TEST(MeshCommon, UpAxisTurnsThereAndBack) {
    for (bool smooth : {true, false}) {
        for (int from = 1; from <= 3; ++from) {
            for (int to = 1; to <= 3; ++to) {
                if (to == from)
                    continue;
                SCOPED_TRACE(std::string(smooth ? "smooth " : "flat ") + std::to_string(from) +
                             " -> " + std::to_string(to));
                TypeParam mesh = MeshTraits<TypeParam>::make(smooth, from);
                const MeshLists original = copyLists(mesh);
                mesh.setUpAxis(to);
                EXPECT_EQ(mesh.getUpAxis(), to);
                expectConsistent(mesh);
                const MeshLists turned = copyLists(mesh);
                // Without this, a setter that only stored the axis would pass the round trip
                // below.
                EXPECT_NE(turned.vertices, original.vertices);
                EXPECT_EQ(turned.texCoords, original.texCoords);
                // A quarter turn is a rotation and keeps the winding, so the indices need no
                // change.
                EXPECT_EQ(turned.indices, original.indices);
                if (from == 3) {
                    // Turning a Z-up mesh is what a build with that axis does.
                    EXPECT_TRUE(turned == copyLists(MeshTraits<TypeParam>::make(smooth, to)));
                }
                // The comparison can be exact because the turns only swap and negate components,
                // with no rounding. For axis Y, (x, y, z) becomes (x, z, -y), and turning back
                // restores (x, y, z).
                mesh.setUpAxis(from);
                // Float == treats -0 and 0 alike, the only difference the turns may leave.
                EXPECT_TRUE(copyLists(mesh) == original);
            }
        }
    }
}

TYPED_TEST(MeshCommon, RebuildToSmallerSizeLeavesNoStaleData) {
    TypeParam mesh = MeshTraits<TypeParam>::make();
    const MeshLists original = copyLists(mesh);
    // The knot grows from 61 * 7 = 427 to 61 * 19 = 1159 vertices. The flat build that follows is
    // larger still, at 4 * 60 * 18 = 4320, so the lists have plenty to shed on the way back.
    mesh.setSideCount(mesh.getSideCount() * 3);
    EXPECT_GT(mesh.getVertexCount(), original.vertexCount());
    mesh.setSmooth(false);
    mesh.setSmooth(true);
    // The division is exact because the count was multiplied by 3. Any element left over from the
    // larger builds would make a copied list longer than the original.
    mesh.setSideCount(mesh.getSideCount() / 3);
    EXPECT_TRUE(copyLists(mesh) == original);
}

} // namespace
