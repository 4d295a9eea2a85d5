#include "tests/app/AppFixture.h"
#include "tests/support/AllocationCounter.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Frame.h>
#include <trefoilknots/app/PanelSettings.h>
#include <trefoilknots/app/SceneActions.h>
#include <trefoilknots/app/ScenePrograms.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/app/SceneShader.h>
#include <trefoilknots/app/TubeViews.h>
#include <trefoilknots/geometry/Torus.h>
#include <trefoilknots/geometry/TrefoilKnot.h>

#include <glad/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

using namespace trefoil;

namespace {

using Slot = TubeViews::Slot;
using Flags = TubeViews::Flags;

struct Point {
    float x, y;
};
struct Segment {
    Point a, b;
};

// Camera of the middle place, turned so that no part of the tube is seen edge-on only.
Matrix4 middleModelViewProjection(float angleX = 25, float angleY = 40, float distance = 5) {
    Matrix4 view;
    view.translate(0, 0, -distance);
    Matrix4 rotation;
    rotation.rotateY(angleY);
    rotation.rotateX(angleX);
    return projectionMatrix * (view * rotation);
}

// A model point to window pixels (1500 x 500, y up).
Point project(const Matrix4& mvp, const float* p) {
    const Vector3 v(p[0], p[1], p[2]);
    const float x = mvp[0] * v.x + mvp[4] * v.y + mvp[8] * v.z + mvp[12];
    const float y = mvp[1] * v.x + mvp[5] * v.y + mvp[9] * v.z + mvp[13];
    const float w = mvp[3] * v.x + mvp[7] * v.y + mvp[11] * v.z + mvp[15];
    return {(x / w + 1) * 0.5f * 1500, (y / w + 1) * 0.5f * 500};
}

float distanceToSegment(float px, float py, const Segment& s) {
    const float dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0 ? ((px - s.a.x) * dx + (py - s.a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = s.a.x + t * dx - px, ey = s.a.y + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

bool hasColour(const unsigned char* p, const float* colour) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(p[c] - static_cast<int>(colour[c] * 255 + 0.5f)) > 3) {
            return false;
        }
    }
    return true;
}

// Where the pixels of one colour lie against the projected segments they should draw.
struct Coverage {
    int pixels = 0;   // of the colour
    int stray = 0;    // of the colour, farther than the tolerance from every segment
    int covered = 0;  // segments with a pixel of the colour near their middle
    int segments = 0; // segments long enough to be seen
};

Coverage measure(const Pixels& frame, const float* colour, const std::vector<Segment>& segments) {
    constexpr float NEAR = 3; // pixels: half the widest line and the rasteriser's rounding
    Coverage c;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (!hasColour(frame.at(x, y), colour)) {
                continue;
            }
            ++c.pixels;
            const float px = x + 0.5f, py = y + 0.5f;
            const bool near = std::any_of(segments.begin(), segments.end(), [&](const Segment& s) {
                return distanceToSegment(px, py, s) <= NEAR;
            });
            c.stray += near ? 0 : 1;
        }
    }
    for (const Segment& s : segments) {
        const int mx = static_cast<int>((s.a.x + s.b.x) / 2);
        const int my = static_cast<int>((s.a.y + s.b.y) / 2);
        ++c.segments;
        bool found = false;
        for (int y = std::max(0, my - 2); y <= std::min(frame.height - 1, my + 2) && !found; ++y)
            for (int x = std::max(0, mx - 2); x <= std::min(frame.width - 1, mx + 2); ++x)
                if (hasColour(frame.at(x, y), colour)) {
                    found = true;
                    break;
                }
        c.covered += found ? 1 : 0;
    }
    return c;
}

// The expected lines of each view, computed from the mesh's own lists (and, for a flat mesh,
// from the smooth mesh of the same parameters, whose shared vertices are the rings' points).
struct Expected {
    std::vector<float> points; // 3 floats each
    std::vector<Segment> segments;
    void add(const Matrix4& mvp, const float* a, const float* b) {
        segments.push_back({project(mvp, a), project(mvp, b)});
    }
};

// Ring k's point i of a smooth mesh: the knot runs ring after ring, the torus point row after
// point row.
template <typename Mesh> const float* ringPoint(const Mesh& smooth, int ring, int point) {
    const int n = smooth.getSectorCount(), m = smooth.getSideCount();
    const bool knot = std::is_same_v<Mesh, TrefoilKnot>;
    const int vertex = knot ? ring * (m + 1) + point : point * (n + 1) + ring;
    return smooth.getVertices() + 3 * vertex;
}

template <typename Mesh>
std::vector<Segment> ringSegments(const Mesh& smooth, const Matrix4& mvp,
                                  const std::vector<int>& rings) {
    Expected e;
    for (int k : rings)
        for (int i = 0; i < smooth.getSideCount(); ++i)
            e.add(mvp, ringPoint(smooth, k, i), ringPoint(smooth, k, i + 1));
    return e.segments;
}

std::vector<int> allRings(int sectors) {
    std::vector<int> rings;
    for (int k = 0; k <= sectors; ++k)
        rings.push_back(k);
    return rings;
}

template <typename Mesh>
std::vector<Segment> normalSegments(const Mesh& mesh, const Matrix4& mvp, float radius) {
    Expected e;
    for (unsigned v = 0; v < mesh.getVertexCount(); ++v) {
        const float* p = mesh.getVertices() + 3 * v;
        const float* n = mesh.getNormals() + 3 * v;
        const float l = TubeViews::NORMAL_LENGTH * radius;
        const float tip[3] = {p[0] + l * n[0], p[1] + l * n[1], p[2] + l * n[2]};
        e.add(mvp, p, tip);
    }
    return e.segments;
}

template <typename Mesh> std::vector<Segment> wireSegments(const Mesh& mesh, const Matrix4& mvp) {
    Expected e;
    // Every triangle's three edges: the wireframe shows the triangles the surface is made of.
    const unsigned* t = mesh.getIndices();
    const float* v = mesh.getVertices();
    for (unsigned i = 0; i + 2 < mesh.getIndexCount(); i += 3) {
        e.add(mvp, v + 3 * t[i], v + 3 * t[i + 1]);
        e.add(mvp, v + 3 * t[i + 1], v + 3 * t[i + 2]);
        e.add(mvp, v + 3 * t[i + 2], v + 3 * t[i]);
    }
    return e.segments;
}

std::vector<Segment> knotPathSegments(const TrefoilKnot& knot, const Matrix4& mvp) {
    Expected e;
    const auto& p = knot.getPathPoints();
    for (size_t i = 0; i + 1 < p.size(); ++i)
        e.add(mvp, &p[i].x, &p[i + 1].x);
    return e.segments;
}

// The torus's centre circle, found as the centres of its rings.
std::vector<Segment> torusPathSegments(const Torus& smooth, const Matrix4& mvp) {
    std::vector<float> centres;
    const int m = smooth.getSideCount();
    for (int j = 0; j <= smooth.getSectorCount(); ++j) {
        float c[3] = {0, 0, 0};
        for (int i = 0; i < m; ++i)
            for (int a = 0; a < 3; ++a)
                c[a] += ringPoint(smooth, j, i)[a] / static_cast<float>(m);
        centres.insert(centres.end(), c, c + 3);
    }
    Expected e;
    for (size_t j = 0; j + 1 < centres.size() / 3; ++j)
        e.add(mvp, &centres[3 * j], &centres[3 * j + 3]);
    return e.segments;
}

class TubeViewsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(views.create());
    }
    void TearDown() override { views.destroy(); }

    Pixels drawAlone(Slot slot, const Flags& flags, const Matrix4& mvp) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        views.draw(slot, flags, mvp);
        return readFrame();
    }

    TubeViews views;
};

Flags only(bool Flags::*view) {
    Flags flags;
    flags.*view = true;
    return flags;
}

// Coarse meshes, so that a ring, a sector or a normal out of place is many pixels away.
const TrefoilKnot coarseSmoothKnot(1.0f, 0.5f, 0.2f, 3, 18, 6, true, 3, 0);
const TrefoilKnot coarseFlatKnot(1.0f, 0.5f, 0.2f, 3, 18, 6, false, 3, 0);
const TrefoilKnot coarseTransformKnot(1.0f, 0.5f, 0.25f, 4, 24, 5, true, 2, 1);
const Torus coarseSmoothTorus(1.0f, 0.4f, 12, 6, true, 3);
const Torus coarseFlatTorus(1.0f, 0.4f, 12, 6, false, 3);
const Torus uprightTorus(1.0f, 0.4f, 12, 6, true, 1);

TEST_F(TubeViewsTest, EachViewAloneDrawsAlongItsOwnLines) {
    const Matrix4 mvp = middleModelViewProjection();
    struct Case {
        const char* what;
        std::function<void(TubeViews&)> rebuild;
        bool Flags::*view;
        const float* colour;
        std::vector<Segment> segments;
    };
    const auto knot = [](const TrefoilKnot& k) {
        return [&k](TubeViews& v) { v.rebuild(Slot::SmoothKnot, k); };
    };
    const auto torus = [](const Torus& t) {
        return [&t](TubeViews& v) { v.rebuild(Slot::Torus, t); };
    };
    const TrefoilKnot& sk = coarseSmoothKnot;
    const Torus& st = coarseSmoothTorus;
    const int kn = sk.getSectorCount(), tn = st.getSectorCount();
    const Case cases[] = {
        {"knot path", knot(sk), &Flags::path, TubeViews::PATH_COLOUR, knotPathSegments(sk, mvp)},
        {"knot rings", knot(sk), &Flags::rings, TubeViews::RINGS_COLOUR,
         ringSegments(sk, mvp, allRings(kn))},
        {"flat knot rings", knot(coarseFlatKnot), &Flags::rings, TubeViews::RINGS_COLOUR,
         ringSegments(sk, mvp, allRings(kn))},
        {"knot seam", knot(sk), &Flags::seam, TubeViews::SEAM_COLOUR,
         ringSegments(sk, mvp, {0, kn})},
        {"flat knot seam", knot(coarseFlatKnot), &Flags::seam, TubeViews::SEAM_COLOUR,
         ringSegments(sk, mvp, {0, kn})},
        {"knot normals", knot(sk), &Flags::normals, TubeViews::NORMALS_COLOUR,
         normalSegments(sk, mvp, sk.getTubeRadius())},
        {"flat knot normals", knot(coarseFlatKnot), &Flags::normals, TubeViews::NORMALS_COLOUR,
         normalSegments(coarseFlatKnot, mvp, sk.getTubeRadius())},
        {"knot wireframe", knot(sk), &Flags::wireframe, TubeViews::WIREFRAME_COLOUR,
         wireSegments(sk, mvp)},
        {"flat knot wireframe", knot(coarseFlatKnot), &Flags::wireframe,
         TubeViews::WIREFRAME_COLOUR, wireSegments(coarseFlatKnot, mvp)},
        {"transform-mode knot on Y, path", knot(coarseTransformKnot), &Flags::path,
         TubeViews::PATH_COLOUR, knotPathSegments(coarseTransformKnot, mvp)},
        {"transform-mode knot on Y, rings", knot(coarseTransformKnot), &Flags::rings,
         TubeViews::RINGS_COLOUR,
         ringSegments(coarseTransformKnot, mvp, allRings(coarseTransformKnot.getSectorCount()))},
        {"torus path", torus(st), &Flags::path, TubeViews::TORUS_PATH_COLOUR,
         torusPathSegments(st, mvp)},
        {"torus on X, path", torus(uprightTorus), &Flags::path, TubeViews::TORUS_PATH_COLOUR,
         torusPathSegments(uprightTorus, mvp)},
        {"torus rings", torus(st), &Flags::rings, TubeViews::TORUS_RINGS_COLOUR,
         ringSegments(st, mvp, allRings(tn))},
        {"flat torus rings", torus(coarseFlatTorus), &Flags::rings, TubeViews::TORUS_RINGS_COLOUR,
         ringSegments(st, mvp, allRings(tn))},
        {"torus seam", torus(st), &Flags::seam, TubeViews::TORUS_SEAM_COLOUR,
         ringSegments(st, mvp, {0, tn})},
        {"flat torus seam", torus(coarseFlatTorus), &Flags::seam, TubeViews::TORUS_SEAM_COLOUR,
         ringSegments(st, mvp, {0, tn})},
        {"torus normals", torus(st), &Flags::normals, TubeViews::TORUS_NORMALS_COLOUR,
         normalSegments(st, mvp, st.getMinorRadius())},
        {"torus wireframe", torus(coarseFlatTorus), &Flags::wireframe,
         TubeViews::TORUS_WIREFRAME_COLOUR, wireSegments(coarseFlatTorus, mvp)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.rebuild(views);
        const Slot slot =
            std::string(c.what).find("torus") == std::string::npos ? Slot::SmoothKnot : Slot::Torus;
        const Coverage got = measure(drawAlone(slot, only(c.view), mvp), c.colour, c.segments);
        EXPECT_GT(got.pixels, 200);
        EXPECT_EQ(got.stray, 0) << "of " << got.pixels << " pixels";
        EXPECT_GE(got.covered, got.segments * 95 / 100) << "of " << got.segments << " segments";
    }
}

TEST_F(TubeViewsTest, LinesOnTheSurfaceShowOnItsNearSideOnlyAndThePathThroughIt) {
    // The lit smooth knot of the middle place, then one view over it.
    appState.showTorus = false;
    appState.modelAngleX = 25;
    appState.modelAngleY = 40;
    const Matrix4 mvp = middleModelViewProjection(25, 40, appState.viewDistance);
    views.rebuild(Slot::SmoothKnot, smoothKnot);
    const struct {
        bool Flags::*view;
        const float* colour;
        double low, high; // share of the pixels drawn without the surface that stay visible
    } rows[] = {
        {&Flags::wireframe, TubeViews::WIREFRAME_COLOUR, 0.4, 0.75},
        {&Flags::rings, TubeViews::RINGS_COLOUR, 0.4, 0.75},
        {&Flags::seam, TubeViews::SEAM_COLOUR, 0.2, 0.8},
        {&Flags::path, TubeViews::PATH_COLOUR, 0.99, 1.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.colour == TubeViews::PATH_COLOUR ? "path" : "surface line");
        const Coverage alone =
            measure(drawAlone(Slot::SmoothKnot, only(row.view), mvp), row.colour, {});
        drawFrame();
        views.draw(Slot::SmoothKnot, only(row.view), mvp);
        const Coverage over = measure(readFrame(), row.colour, {});
        ASSERT_GT(alone.pixels, 300);
        const double share = static_cast<double>(over.pixels) / alone.pixels;
        EXPECT_GE(share, row.low) << over.pixels << " of " << alone.pixels;
        EXPECT_LE(share, row.high) << over.pixels << " of " << alone.pixels;
    }
}

// Counts calls through the glad entry points TubeViews uses; `Entry` is the address of one.
int glCalls = 0;
template <auto Entry> struct Counted;
template <typename R, typename... A, R (**Entry)(A...)> struct Counted<Entry> {
    static inline R (*real)(A...) = nullptr;
    static R call(A... a) {
        ++glCalls;
        return real(a...);
    }
    static void install() {
        real = *Entry;
        *Entry = call;
    }
    static void remove() { *Entry = real; }
};
template <auto... Entries> struct CountedCalls {
    CountedCalls() {
        glCalls = 0;
        (Counted<Entries>::install(), ...);
    }
    ~CountedCalls() { (Counted<Entries>::remove(), ...); }
};
using EveryViewsCall =
    CountedCalls<&glad_glGetIntegerv, &glad_glGetFloatv, &glad_glIsEnabled, &glad_glUseProgram,
                 &glad_glBindVertexArray, &glad_glUniformMatrix4fv, &glad_glUniform1f,
                 &glad_glUniform4fv, &glad_glLineWidth, &glad_glDrawElements, &glad_glDrawArrays,
                 &glad_glEnable, &glad_glDisable, &glad_glBindBuffer>;

TEST_F(TubeViewsTest, AllOffMakesNoCallAndDrawsNothing) {
    const Matrix4 mvp = middleModelViewProjection();
    views.rebuild(Slot::SmoothKnot, coarseSmoothKnot);
    views.rebuild(Slot::Torus, coarseSmoothTorus);
    Flags all;
    all.path = all.rings = all.normals = all.seam = all.wireframe = true;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    {
        EveryViewsCall counting;
        for (Slot slot : {Slot::FlatKnot, Slot::SmoothKnot, Slot::Torus}) {
            views.draw(slot, Flags{}, mvp);
        }
        views.draw(Slot::FlatKnot, all, mvp); // never rebuilt
        EXPECT_EQ(glCalls, 0);
        views.draw(Slot::SmoothKnot, only(&Flags::seam), mvp);
        EXPECT_GT(glCalls, 0) << "the counting sees the views' calls";
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Slot slot : {Slot::FlatKnot, Slot::SmoothKnot, Slot::Torus}) {
        views.draw(slot, Flags{}, mvp);
    }
    EXPECT_EQ(readFrame().litCount(0, 0, 1500, 500), 0);

    TubeViews unbuilt; // no program: nothing either, even when rebuilt
    unbuilt.rebuild(Slot::Torus, coarseSmoothTorus);
    {
        EveryViewsCall counting;
        unbuilt.draw(Slot::Torus, all, mvp);
        EXPECT_EQ(glCalls, 0);
    }
    unbuilt.destroy();
}

TEST_F(TubeViewsTest, DrawingAllocatesNothingAndSameSizedRebuildsNoCpuMemory) {
    const Matrix4 mvp = middleModelViewProjection();
    Flags all;
    all.path = all.rings = all.normals = all.seam = all.wireframe = true;
    views.rebuild(Slot::FlatKnot, flatKnot);
    views.rebuild(Slot::SmoothKnot, smoothKnot);
    views.rebuild(Slot::Torus, torus);
    views.draw(Slot::SmoothKnot, all, mvp);
    allocation_counter::start();
    for (int i = 0; i < 50; ++i) {
        for (Slot slot : {Slot::FlatKnot, Slot::SmoothKnot, Slot::Torus}) {
            views.draw(slot, all, mvp);
        }
    }
    EXPECT_EQ(allocation_counter::stop(), 0);

    // The largest mesh last: the kept list has room for every slot after that.
    allocation_counter::start();
    views.rebuild(Slot::FlatKnot, flatKnot);
    views.rebuild(Slot::Torus, torus);
    views.rebuild(Slot::SmoothKnot, smoothKnot);
    EXPECT_EQ(allocation_counter::stop(), 0);
}

struct GlState {
    GLint program, vertexArray, arrayBuffer, elementBuffer, depthFunc;
    GLfloat lineWidth, offsetFactor, offsetUnits;
    GLboolean depthTest, depthMask, offsetFill, offsetLine, blend;

    static GlState read() {
        GlState s{};
        glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertexArray);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &s.elementBuffer);
        glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
        glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &s.offsetFactor);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &s.offsetUnits);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
        s.offsetFill = glIsEnabled(GL_POLYGON_OFFSET_FILL);
        s.offsetLine = glIsEnabled(GL_POLYGON_OFFSET_LINE);
        s.blend = glIsEnabled(GL_BLEND);
        return s;
    }
};

void expectSameState(const GlState& a, const GlState& b) {
    EXPECT_EQ(a.program, b.program);
    EXPECT_EQ(a.vertexArray, b.vertexArray);
    EXPECT_EQ(a.arrayBuffer, b.arrayBuffer);
    EXPECT_EQ(a.elementBuffer, b.elementBuffer);
    EXPECT_EQ(a.depthFunc, b.depthFunc);
    EXPECT_EQ(a.lineWidth, b.lineWidth);
    EXPECT_EQ(a.offsetFactor, b.offsetFactor);
    EXPECT_EQ(a.offsetUnits, b.offsetUnits);
    EXPECT_EQ(a.depthTest, b.depthTest);
    EXPECT_EQ(a.depthMask, b.depthMask);
    EXPECT_EQ(a.offsetFill, b.offsetFill);
    EXPECT_EQ(a.offsetLine, b.offsetLine);
    EXPECT_EQ(a.blend, b.blend);
}

TEST_F(TubeViewsTest, RebuildAndDrawLeaveTheStateTheyFound) {
    const Matrix4 mvp = middleModelViewProjection();
    Flags all;
    all.path = all.rings = all.normals = all.seam = all.wireframe = true;
    const struct {
        bool depthTest, depthMask, offset;
        GLenum depthFunc;
        float lineWidth;
        bool bound; // a program, a vertex array (with its index buffer) and a buffer bound
    } starts[] = {
        {true, true, false, GL_LEQUAL, 1, false},
        {false, false, true, GL_LESS, 2, true},
        {true, false, true, GL_GREATER, 1.5f, true},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(testing::Message()
                     << "depth test " << start.depthTest << ", line width " << start.lineWidth);
        start.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glDepthMask(start.depthMask ? GL_TRUE : GL_FALSE);
        glDepthFunc(start.depthFunc);
        glLineWidth(start.lineWidth);
        if (start.offset) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 3);
        }
        if (start.bound) {
            glUseProgram(sceneShader.program);
            glBindVertexArray(appState.smoothKnotBuffers.vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, appState.torusBuffers.vertexBuffer);
        }
        const GlState before = GlState::read();
        views.rebuild(Slot::SmoothKnot, coarseSmoothKnot);
        views.rebuild(Slot::Torus, coarseFlatTorus);
        expectSameState(GlState::read(), before);
        views.draw(Slot::SmoothKnot, all, mvp);
        views.draw(Slot::Torus, all, mvp);
        expectSameState(GlState::read(), before);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        glUseProgram(0);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(0, 0);
    }
    setupGlState();
    glDepthMask(GL_TRUE);
    glLineWidth(1);
}

// The vertex counts of the views' array draws during one draw call.
std::vector<GLsizei> arrayDrawCounts;
PFNGLDRAWARRAYSPROC realDrawArrays = nullptr;
void recordingDrawArrays(GLenum mode, GLint first, GLsizei count) {
    arrayDrawCounts.push_back(count);
    realDrawArrays(mode, first, count);
}
std::vector<GLsizei> recordDraw(const TubeViews& views, Slot slot, const Flags& flags) {
    arrayDrawCounts.clear();
    realDrawArrays = glad_glDrawArrays;
    glad_glDrawArrays = recordingDrawArrays;
    views.draw(slot, flags, middleModelViewProjection());
    glad_glDrawArrays = realDrawArrays;
    return arrayDrawCounts;
}

TEST_F(TubeViewsTest, RebuildFollowsEveryParameter) {
    const Matrix4 mvp = middleModelViewProjection();
    TrefoilKnot knot(1.0f, 0.5f, 0.2f, 3, 18, 6, true, 3, 0);
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"sectors", [&] { knot.setSectorCount(30); }},
        {"sides", [&] { knot.setSideCount(9); }},
        {"leaves", [&] { knot.setLeavesCount(5); }},
        {"tube radius", [&] { knot.setTubeRadius(0.3f); }},
        {"major radius", [&] { knot.setMajorRadius(1.3f); }},
        {"up axis", [&] { knot.setUpAxis(1); }},
        {"tube mode", [&] { knot.setTubeMode(1); }},
        {"inside out", [&] { knot.reverseNormals(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        views.rebuild(Slot::SmoothKnot, knot);
        const Pixels before = drawAlone(Slot::SmoothKnot, only(&Flags::normals), mvp);
        c.change();
        views.rebuild(Slot::SmoothKnot, knot);
        const int n = knot.getSectorCount(), m = knot.getSideCount();
        EXPECT_EQ(views.ringCount(Slot::SmoothKnot), n + 1);
        EXPECT_EQ(views.ringPointCount(Slot::SmoothKnot), m + 1);
        // Two sides of each quad from the mesh's line list, and its diagonal.
        EXPECT_EQ(views.wireIndexCount(Slot::SmoothKnot),
                  knot.getLineIndexCount() + knot.getIndexCount() / 3);
        // The rings draw m segments on each of the n + 1 rings; the seam two of them.
        EXPECT_EQ(recordDraw(views, Slot::SmoothKnot, only(&Flags::rings)),
                  std::vector<GLsizei>{2 * m * (n + 1)});
        EXPECT_EQ(recordDraw(views, Slot::SmoothKnot, only(&Flags::seam)),
                  (std::vector<GLsizei>{2 * m, 2 * m}));
        const Pixels after = drawAlone(Slot::SmoothKnot, only(&Flags::normals), mvp);
        EXPECT_NE(before.rgba, after.rgba);
        const Coverage normals = measure(after, TubeViews::NORMALS_COLOUR,
                                         normalSegments(knot, mvp, knot.getTubeRadius()));
        EXPECT_EQ(normals.stray, 0);
        const Coverage rings =
            measure(drawAlone(Slot::SmoothKnot, only(&Flags::rings), mvp), TubeViews::RINGS_COLOUR,
                    ringSegments(knot, mvp, allRings(n)));
        EXPECT_EQ(rings.stray, 0);
        EXPECT_GE(rings.covered, rings.segments * 95 / 100);
    }

    // The torus's path follows its radius and its up axis.
    Torus ring(1.0f, 0.4f, 12, 6, true, 3);
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { ring.setMajorRadius(1.4f); }, [&] { ring.setUpAxis(2); },
             [&] { ring.setSectorCount(20); }}) {
        change();
        views.rebuild(Slot::Torus, ring);
        const Coverage path = measure(drawAlone(Slot::Torus, only(&Flags::path), mvp),
                                      TubeViews::TORUS_PATH_COLOUR, torusPathSegments(ring, mvp));
        EXPECT_GT(path.pixels, 200);
        EXPECT_EQ(path.stray, 0);
        EXPECT_GE(path.covered, path.segments * 95 / 100);
    }
}

TEST_F(TubeViewsTest, DestroyReleasesEveryNameAndCreateCanRunAgain) {
    views.rebuild(Slot::Torus, coarseSmoothTorus);
    const unsigned first = views.program();
    ASSERT_TRUE(glIsProgram(first));
    ASSERT_TRUE(views.create()); // again: the earlier program goes
    EXPECT_FALSE(glIsProgram(first));
    views.destroy();
    EXPECT_EQ(views.program(), 0u);
    EXPECT_EQ(views.ringCount(Slot::Torus), 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Flags all;
    all.path = all.rings = true;
    views.draw(Slot::Torus, all, middleModelViewProjection());
    EXPECT_EQ(readFrame().litCount(0, 0, 1500, 500), 0);
}

// Each of the 32 choices of views, each from three starting states: whichever views are off, the
// draw leaves every state as it found it (a state restored only by one view's branch shows when
// that view is off: the next frame's lines mode would draw with the views' wide lines).
TEST_F(TubeViewsTest, EveryChoiceOfViewsLeavesTheStateItFound) {
    const Matrix4 mvp = middleModelViewProjection();
    views.rebuild(Slot::SmoothKnot, coarseSmoothKnot);
    const struct {
        bool depthTest;
        float lineWidth;
    } starts[] = {{true, 1}, {false, 1}, {true, 2}};
    for (const auto& start : starts) {
        for (int choice = 1; choice < 32; ++choice) {
            Flags flags;
            flags.path = (choice & 1) != 0;
            flags.rings = (choice & 2) != 0;
            flags.normals = (choice & 4) != 0;
            flags.seam = (choice & 8) != 0;
            flags.wireframe = (choice & 16) != 0;
            SCOPED_TRACE(testing::Message()
                         << "path " << flags.path << " rings " << flags.rings << " normals "
                         << flags.normals << " seam " << flags.seam << " wireframe "
                         << flags.wireframe << ", depth test " << start.depthTest << ", line width "
                         << start.lineWidth);
            start.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
            glLineWidth(start.lineWidth);
            const GlState before = GlState::read();
            views.draw(Slot::SmoothKnot, flags, mvp);
            expectSameState(GlState::read(), before);
        }
    }
    setupGlState();
    glLineWidth(1);
}

// With rings and seam on, the seam lies over ring 0 and ring n: no ring pixel shows on it.
TEST_F(TubeViewsTest, TheSeamShowsOverItsRings) {
    const Matrix4 mvp = middleModelViewProjection();
    for (const bool knot : {true, false}) {
        SCOPED_TRACE(knot ? "knot" : "torus");
        const Slot slot = knot ? Slot::SmoothKnot : Slot::Torus;
        const std::vector<Segment> seam =
            knot ? ringSegments(coarseSmoothKnot, mvp, {0, coarseSmoothKnot.getSectorCount()})
                 : ringSegments(coarseSmoothTorus, mvp, {0, coarseSmoothTorus.getSectorCount()});
        knot ? views.rebuild(slot, coarseSmoothKnot) : views.rebuild(slot, coarseSmoothTorus);
        Flags both;
        both.rings = both.seam = true;
        const Pixels frame = drawAlone(slot, both, mvp);
        int seamPixels = 0, ringPixelsOnSeam = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const unsigned char* p = frame.at(x, y);
                const bool onSeam = std::any_of(seam.begin(), seam.end(), [&](const Segment& s) {
                    return distanceToSegment(x + 0.5f, y + 0.5f, s) <= 0.5f;
                });
                if (onSeam) {
                    seamPixels += hasColour(p, TubeViews::colours(slot).seam) ? 1 : 0;
                    ringPixelsOnSeam += hasColour(p, TubeViews::colours(slot).rings) ? 1 : 0;
                }
            }
        }
        EXPECT_GT(seamPixels, 100);
        // Another ring in front may cross the seam in a few pixels.
        EXPECT_LE(ringPixelsOnSeam, seamPixels / 50) << "of " << seamPixels << " seam pixels";
    }
}

// One line draw of the scene's views, as it reached GL: which place's matrix, which view's
// colour, how many vertices.
struct ViewDraw {
    int place; // 0 left, 1 middle, 2 right: where the matrix puts the model's origin
    std::string view;
    GLsizei count;
    bool torusColours; // drawn in the torus's colours, not the knots'
};
std::vector<ViewDraw> viewDraws;
PFNGLDRAWARRAYSPROC sceneDrawArrays = nullptr;
PFNGLDRAWELEMENTSPROC sceneDrawElements = nullptr;

void recordViewDraw(GLsizei count) {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program == 0 || static_cast<GLuint>(program) == sceneShader.program) {
        return;
    }
    const auto p = static_cast<GLuint>(program);
    float mvp[16] = {};
    float colour[4] = {};
    glGetUniformfv(p, glGetUniformLocation(p, "matrixModelViewProjection"), mvp);
    glGetUniformfv(p, glGetUniformLocation(p, "lineColour"), colour);
    const float x = mvp[12] / mvp[15];
    const int place = x < -0.2f ? 0 : x > 0.2f ? 2 : 1;
    std::string view = "?";
    bool torusColours = false;
    for (const Slot slot : {Slot::SmoothKnot, Slot::Torus}) {
        const TubeViews::Colours& c = TubeViews::colours(slot);
        const std::pair<const float*, const char*> names[] = {{c.path, "path"},
                                                              {c.rings, "rings"},
                                                              {c.normals, "normals"},
                                                              {c.seam, "seam"},
                                                              {c.wireframe, "wireframe"},
                                                              {c.tangent, "tangent"},
                                                              {c.firstAxis, "first axis"},
                                                              {c.secondAxis, "second axis"}};
        for (const auto& [rgba, name] : names) {
            if (std::equal(rgba, rgba + 4, colour)) {
                view = name;
                torusColours = slot == Slot::Torus;
            }
        }
    }
    viewDraws.push_back({place, view, count, torusColours});
}
void recordingSceneArrays(GLenum mode, GLint first, GLsizei count) {
    recordViewDraw(count);
    sceneDrawArrays(mode, first, count);
}
void recordingSceneElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    recordViewDraw(count);
    sceneDrawElements(mode, count, type, indices);
}

// Every line draw of the views in one scene draw, in order.
std::vector<ViewDraw> sceneViewDraws() {
    viewDraws.clear();
    sceneDrawArrays = glad_glDrawArrays;
    sceneDrawElements = glad_glDrawElements;
    glad_glDrawArrays = recordingSceneArrays;
    glad_glDrawElements = recordingSceneElements;
    drawScene();
    glad_glDrawArrays = sceneDrawArrays;
    glad_glDrawElements = sceneDrawElements;
    return viewDraws;
}

// The rings drawn at each place by one scene draw: their vertex counts, in order.
std::map<int, std::vector<GLsizei>> ringsByPlace() {
    sceneViewDraws();
    std::map<int, std::vector<GLsizei>> rings;
    for (const ViewDraw& d : viewDraws) {
        if (d.view == "rings") {
            rings[d.place].push_back(d.count);
        }
    }
    return rings;
}

template <typename Mesh> GLsizei ringVertices(const Mesh& mesh) {
    return 2 * mesh.getSideCount() * (mesh.getSectorCount() + 1);
}

class SceneTubeViewsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        appState.views.rings = true;
        // Without the surfaces: over them the rings are drawn in their own pass (see
        // SurfacePassLinesTest), here as lines apart, whose draws tell each place's meshes.
        appState.views.surface = false;
        AppliedChanges turnedOn;
        turnedOn.views = true;
        uploadChanges(turnedOn);
    }
    void TearDown() override {
        PanelSettings start = PanelSettings::capture(flatKnot, smoothKnot, torus, appState);
        start.flatKnot = FLAT_KNOT_START;
        start.smoothKnot = SMOOTH_KNOT_START;
        start.torus = TORUS_START;
        start.applyTo(flatKnot, smoothKnot, torus, appState);
        appState.views = ViewSettings{};
        uploadMeshes();
    }
};

// The left place shows the flat knot's rings and the torus's, the middle the smooth knot's and
// the torus's, the right the smooth knot's alone; with the torus hidden, no torus rings.
TEST_F(SceneTubeViewsTest, EachPlaceShowsItsOwnMeshesViews) {
    ASSERT_NE(ringVertices(flatKnot), ringVertices(smoothKnot));
    ASSERT_NE(ringVertices(torus), ringVertices(smoothKnot));
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "torus shown" : "torus hidden");
        appState.showTorus = shown;
        using Counts = std::vector<GLsizei>;
        const GLsizei t = ringVertices(torus);
        const std::map<int, Counts> want = {
            {0, shown ? Counts{ringVertices(flatKnot), t} : Counts{ringVertices(flatKnot)}},
            {1, shown ? Counts{ringVertices(smoothKnot), t} : Counts{ringVertices(smoothKnot)}},
            {2, Counts{ringVertices(smoothKnot)}}};
        EXPECT_EQ(ringsByPlace(), want);
    }
}

// Every view on, each chosen for one mesh alone: that view alone is drawn, at that mesh's places
// only (the left knot at the left, the smooth knot in the middle and at the right, the torus at
// the left and in the middle), in that mesh's colours.
TEST_F(SceneTubeViewsTest, EachViewIsDrawnForTheMeshChosenForItAlone) {
    const char* const names[LINE_VIEW_COUNT] = {"path", "rings",     "normals",
                                                "seam", "wireframe", "tangent"};
    const struct {
        ViewMesh mesh;
        std::set<int> places;
        bool torusColours;
    } meshes[] = {{ViewMesh::Left, {0}, false},
                  {ViewMesh::MiddleAndRight, {1, 2}, false},
                  {ViewMesh::Torus, {0, 1}, true}};
    ViewSettings& v = appState.views;
    v.path = v.rings = v.normals = v.seam = v.wireframe = v.frame = true;
    v.surface = false; // every view drawn as lines
    for (int view = 0; view < LINE_VIEW_COUNT; ++view) {
        for (const auto& m : meshes) {
            SCOPED_TRACE(testing::Message() << names[view] << " for mesh " << int(m.mesh));
            for (ViewMeshes& chosen : v.meshes) {
                chosen = {false, false, false};
            }
            v.meshes[view][static_cast<int>(m.mesh)] = true;
            std::set<int> places;
            for (const ViewDraw& d : sceneViewDraws()) {
                const bool frameAxis = d.view == "first axis" || d.view == "second axis";
                EXPECT_TRUE(d.view == names[view] || (frameAxis && view == 5)) << d.view;
                EXPECT_EQ(d.torusColours, m.torusColours) << d.view << " at " << d.place;
                places.insert(d.place);
            }
            EXPECT_EQ(places, m.places);
        }
    }
    // Chosen for no mesh, a view that is on draws nothing, and the picture is the surfaces'.
    v.surface = true;
    for (ViewMeshes& chosen : v.meshes) {
        chosen = {false, false, false};
    }
    EXPECT_TRUE(sceneViewDraws().empty());
    const Pixels none = readFrame();
    appState.views = ViewSettings{};
    drawScene();
    EXPECT_TRUE(readFrame().rgba == none.rgba);
}

// What the scene shows of the normals chosen for one mesh: lines of that mesh's colour in the
// thirds of the window where it lies, and no line of the others.
TEST_F(SceneTubeViewsTest, NormalsForOneMeshShowInItsPlacesInItsColours) {
    ViewSettings& v = appState.views;
    v.surface = true;
    v.rings = false;
    v.normals = true;
    // Pixels of a colour in the left, middle and right third of the window.
    const auto thirds = [](const Pixels& frame, const float* colour) {
        std::array<int, 3> count{};
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                count[x * 3 / frame.width] += hasColour(frame.at(x, y), colour) ? 1 : 0;
            }
        }
        return count;
    };
    const struct {
        ViewMesh mesh;
        std::array<bool, 3> knotThirds, torusThirds; // where lines of each colour show
    } rows[] = {{ViewMesh::Left, {true, false, false}, {false, false, false}},
                {ViewMesh::MiddleAndRight, {false, true, true}, {false, false, false}},
                {ViewMesh::Torus, {false, false, false}, {true, true, false}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.mesh));
        v.meshesOf(LineView::Normals) = {false, false, false};
        v.meshesOf(LineView::Normals)[static_cast<int>(row.mesh)] = true;
        drawScene();
        const Pixels frame = readFrame();
        const std::array<int, 3> knot = thirds(frame, TubeViews::NORMALS_COLOUR);
        const std::array<int, 3> ring = thirds(frame, TubeViews::TORUS_NORMALS_COLOUR);
        for (int third = 0; third < 3; ++third) {
            SCOPED_TRACE(third);
            EXPECT_EQ(knot[third] > 300, row.knotThirds[third]) << knot[third];
            EXPECT_EQ(ring[third] > 300, row.torusThirds[third]) << ring[third];
            if (!row.knotThirds[third]) {
                EXPECT_EQ(knot[third], 0);
            }
            if (!row.torusThirds[third]) {
                EXPECT_EQ(ring[third], 0);
            }
        }
    }
}

// A panel edit of one mesh alone rebuilds that mesh's views and leaves the others' as they were.
TEST_F(SceneTubeViewsTest, AnEditOfOneMeshRebuildsItsOwnViews) {
    const struct {
        const char* what;
        std::function<void(PanelSettings&)> edit;
    } edits[] = {
        {"left knot's sectors", [](PanelSettings& s) { s.flatKnot.sectors += 12; }},
        {"middle knot's sides", [](PanelSettings& s) { s.smoothKnot.sides += 3; }},
        {"torus's sectors", [](PanelSettings& s) { s.torus.sectors += 5; }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        PanelSettings settings = PanelSettings::capture(flatKnot, smoothKnot, torus, appState);
        e.edit(settings);
        const AppliedChanges changes = settings.applyTo(flatKnot, smoothKnot, torus, appState);
        EXPECT_EQ(int(changes.flatKnot) + int(changes.smoothKnot) + int(changes.torus), 1);
        uploadChanges(changes);
        const GLsizei t = ringVertices(torus), s = ringVertices(smoothKnot);
        const std::map<int, std::vector<GLsizei>> want = {
            {0, {ringVertices(flatKnot), t}}, {1, {s, t}}, {2, {s}}};
        EXPECT_EQ(ringsByPlace(), want);
    }
}

} // namespace

namespace {

// The wireframe and the rings drawn over the filled surfaces by the surfaces' own pass.
class SurfacePassLinesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Coarse middle and right knots, so that a line out of place is pixels away from
        // every edge; turned so that no part of a tube is seen edge-on only.
        PanelSettings s = PanelSettings::capture(flatKnot, smoothKnot, torus, appState);
        s.smoothKnot.sectors = 48;
        s.smoothKnot.sides = 8;
        s.applyTo(flatKnot, smoothKnot, torus, appState);
        uploadMeshes();
        appState.modelAngleX = 25;
        appState.modelAngleY = 40;
    }
    void TearDown() override {
        PanelSettings s = PanelSettings::capture(flatKnot, smoothKnot, torus, appState);
        s.smoothKnot = SMOOTH_KNOT_START;
        s.applyTo(flatKnot, smoothKnot, torus, appState);
        appState.views = ViewSettings{};
        appState.texture = TEXTURE_START;
        uploadMeshes();
    }
};

// A place's model-view-projection, as the scene draws it.
Matrix4 placeModelViewProjection(int place) {
    Matrix4 view;
    view.translate(0, 0, -appState.viewDistance);
    Matrix4 model;
    model.rotateY(appState.modelAngleY);
    model.rotateX(appState.modelAngleX);
    model.translate(3.5f * static_cast<float>(place - 1), 0, 0);
    return projectionMatrix * (view * model);
}

// The window depths of the last frame drawn (1500 x 500, bottom row first).
std::vector<float> readDepths() {
    std::vector<float> depths(1500 * 500);
    glReadPixels(0, 0, 1500, 500, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    return depths;
}

// Whether the middle of a mesh's edge is what the frame shows there: nothing nearer hides it.
bool middleShows(const Matrix4& mvp, const float* a, const float* b,
                 const std::vector<float>& depths) {
    const float m[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    const Point p = project(mvp, m);
    const float z = mvp[2] * m[0] + mvp[6] * m[1] + mvp[10] * m[2] + mvp[14];
    const float w = mvp[3] * m[0] + mvp[7] * m[1] + mvp[11] * m[2] + mvp[15];
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (x < 0 || y < 0 || x >= 1500 || y >= 500) {
        return false;
    }
    // The tube's own surface at the middle may lie a little nearer or farther than its chord.
    return (z / w) * 0.5f + 0.5f <= depths[static_cast<size_t>(y * 1500 + x)] + 2e-4f;
}

// The edges of a mesh's triangles that face the eye at a place, projected: all of them, or the
// rings' only (both ends on one ring, the same texture coordinate s), or the diagonals only
// (the ends differ in both coordinates). With depths, only those whose middle shows.
enum class Edges { All, Rings, Diagonals };
template <typename Mesh>
std::vector<Segment> frontEdges(const Mesh& mesh, const Matrix4& mvp, Edges which,
                                const std::vector<float>* depths = nullptr) {
    std::vector<Segment> out;
    const unsigned* t = mesh.getIndices();
    const float* v = mesh.getVertices();
    const float* st = mesh.getTexCoords();
    for (unsigned i = 0; i + 2 < mesh.getIndexCount(); i += 3) {
        const Point a = project(mvp, v + 3 * t[i]), b = project(mvp, v + 3 * t[i + 1]),
                    c = project(mvp, v + 3 * t[i + 2]);
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) {
            continue; // seen from behind: culled
        }
        for (int e = 0; e < 3; ++e) {
            const unsigned p = t[i + e], q = t[i + (e + 1) % 3];
            const bool sameS = st[2 * p] == st[2 * q], sameT = st[2 * p + 1] == st[2 * q + 1];
            const bool wanted = which == Edges::All || (which == Edges::Rings && sameS) ||
                                (which == Edges::Diagonals && !sameS && !sameT);
            if (wanted && (!depths || middleShows(mvp, v + 3 * p, v + 3 * q, *depths))) {
                out.push_back({project(mvp, v + 3 * p), project(mvp, v + 3 * q)});
            }
        }
    }
    return out;
}

// Each mesh's wireframe and rings, chosen for it alone: every pixel of the view's colour lies on
// an edge of that mesh's triangles at its places, and the edges facing the eye show, the
// triangles' diagonals too; a texture scale leaves the lines where they are.
TEST_F(SurfacePassLinesTest, LinesLieOnEachMeshsOwnEdges) {
    struct Case {
        const char* what;
        LineView view;
        ViewMesh mesh;
        std::vector<int> places;
        float coordScale;
    };
    const Case cases[] = {
        {"left knot's wireframe", LineView::Wireframe, ViewMesh::Left, {0}, 1},
        {"left knot's rings", LineView::Rings, ViewMesh::Left, {0}, 1},
        {"smooth knots' wireframe", LineView::Wireframe, ViewMesh::MiddleAndRight, {1, 2}, 1},
        {"smooth knots' rings", LineView::Rings, ViewMesh::MiddleAndRight, {1, 2}, 1},
        {"smooth knots' wireframe, texture scaled",
         LineView::Wireframe,
         ViewMesh::MiddleAndRight,
         {1, 2},
         2.5f},
        {"torus's wireframe", LineView::Wireframe, ViewMesh::Torus, {0, 1}, 1},
        {"torus's rings", LineView::Rings, ViewMesh::Torus, {0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool onTorus = c.mesh == ViewMesh::Torus;
        appState.showTorus = onTorus; // over the knots it would blend their lines
        appState.texture.coordScale = c.coordScale;
        ViewSettings v;
        (c.view == LineView::Wireframe ? v.wireframe : v.rings) = true;
        for (ViewMeshes& m : v.meshes) {
            m = {false, false, false};
        }
        v.meshesOf(c.view)[static_cast<int>(c.mesh)] = true;
        appState.views = v;
        AppliedChanges changes;
        changes.views = true;
        uploadChanges(changes);
        drawScene();
        const Pixels frame = readFrame();
        const std::vector<float> depths = readDepths();

        const TubeViews::Colours& colours =
            TubeViews::colours(onTorus ? Slot::Torus : Slot::SmoothKnot);
        const float* colour = c.view == LineView::Wireframe ? colours.wireframe : colours.rings;
        const Edges which = c.view == LineView::Wireframe ? Edges::All : Edges::Rings;
        // Every edge facing the eye, for the strays; those that show, for what must be drawn.
        std::vector<Segment> edges, shown, diagonals;
        for (const int place : c.places) {
            const Matrix4 mvp = placeModelViewProjection(place);
            const auto add = [&](const auto& mesh) {
                const std::vector<Segment> e = frontEdges(mesh, mvp, which);
                edges.insert(edges.end(), e.begin(), e.end());
                const std::vector<Segment> s = frontEdges(mesh, mvp, which, &depths);
                shown.insert(shown.end(), s.begin(), s.end());
                const std::vector<Segment> d = frontEdges(mesh, mvp, Edges::Diagonals, &depths);
                diagonals.insert(diagonals.end(), d.begin(), d.end());
            };
            onTorus ? add(torus) : place == 0 ? add(flatKnot) : add(smoothKnot);
        }
        const Coverage got = measure(frame, colour, edges);
        EXPECT_GT(got.pixels, 2000);
        // A few pixels where a face is seen almost edge-on, along the outline, lie a little off.
        EXPECT_LE(got.stray, got.pixels / 100) << "of " << got.pixels << " pixels";
        const Coverage seen = measure(frame, colour, shown);
        EXPECT_GE(seen.covered, seen.segments * 95 / 100) << "of " << seen.segments << " edges";
        const Coverage diagonal = measure(frame, colour, diagonals);
        if (c.view == LineView::Wireframe) {
            EXPECT_GE(diagonal.covered, diagonal.segments * 95 / 100)
                << "of " << diagonal.segments << " diagonals";
        } else {
            // The rings are no diagonals: the middle of a diagonal shows no ring.
            EXPECT_LE(diagonal.covered, diagonal.segments * 10 / 100)
                << "of " << diagonal.segments << " diagonals";
        }
    }
}

} // namespace

namespace {

// The lines are added to whichever program draws, a learner's edit too; an edit they cannot be
// added to (no "void main()" to take over) draws on, and the lines are drawn apart over it.
TEST_F(SurfacePassLinesTest, LinesJoinAnEditedProgramOrAreDrawnApartOverIt) {
    appState.showTorus = false;
    appState.views.wireframe = true;
    AppliedChanges changes;
    changes.views = true;
    uploadChanges(changes);
    const auto count = [](const Pixels& frame, const unsigned char red) {
        int wire = 0, reds = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const unsigned char* p = frame.at(x, y);
                wire += hasColour(p, TubeViews::WIREFRAME_COLOUR) ? 1 : 0;
                reds += p[0] == red && p[1] == 0 && p[2] == 0 ? 1 : 0;
            }
        }
        return std::pair(wire, reds);
    };
    const std::string own = SCENE_FRAGMENT_SHADER;
    const std::string lit = "fragColor = vec4(color, materialDiffuse.a);";
    const struct {
        const char* what;
        std::string from, to; // the edit of the built-in fragment source
        bool apart;           // the lines drawn apart
    } edits[] = {{"red surfaces", lit, "fragColor = vec4(1.0, 0.0, 0.0, 1.0);", false},
                 {"red surfaces, main spelt otherwise", "void main()", "void main( )", true}};
    std::string fragment = own;
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        const std::size_t at = own.find(e.from);
        ASSERT_NE(at, std::string::npos);
        fragment = fragment.replace(fragment.find(e.from), e.from.size(), e.to);
        std::string log;
        ASSERT_TRUE(ScenePrograms::replace(ScenePrograms::Kind::BuiltIn, SCENE_VERTEX_SHADER,
                                           fragment.c_str(), log))
            << log;
        const std::vector<ViewDraw> draws = sceneViewDraws();
        const auto [wire, reds] = count(readFrame(), 255);
        EXPECT_GT(wire, 2000);
        EXPECT_GT(reds, 20000) << "the edit draws the surfaces";
        EXPECT_EQ(std::any_of(draws.begin(), draws.end(),
                              [](const ViewDraw& d) { return d.view == "wireframe"; }),
                  e.apart);
    }
    std::string log;
    ASSERT_TRUE(ScenePrograms::revert(ScenePrograms::Kind::BuiltIn, log)) << log;
    const std::vector<ViewDraw> draws = sceneViewDraws();
    EXPECT_FALSE(std::any_of(draws.begin(), draws.end(),
                             [](const ViewDraw& d) { return d.view == "wireframe"; }))
        << "back in the surfaces' pass";
}

} // namespace
