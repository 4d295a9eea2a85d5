// The meshes' fixed-function draws, run for real in a compatibility-profile context: what they
// leave in the framebuffer, and the GL state they leave behind.

#include "tests/support/GlWindow.h"
#include <trefoilknots/geometry/Torus.h>
#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/geometry/legacy/TorusDraw.h>
#include <trefoilknots/geometry/legacy/TrefoilKnotDraw.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

constexpr int SIZE = 200;
// The view: x and y in [-2, 2] across the window, z in [-2, 2] with larger z nearer.
constexpr float EXTENT = 2.0f;

struct Pixel {
    unsigned char r, g, b;
    bool operator==(const Pixel&) const = default;
};

class LegacyDraw : public ::testing::Test {
protected:
    // One window for the suite: every test starts from the same cleared view and state.
    static void SetUpTestSuite() {
        window = new GlWindow(SIZE, SIZE, GlWindow::Profile::Compatibility);
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(window->ok()) << window->error();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHT0);
        glDisable(GL_TEXTURE_2D);
        glViewport(0, 0, SIZE, SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-EXTENT, EXTENT, -EXTENT, EXTENT, -EXTENT, EXTENT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glColor4f(1, 1, 1, 1);
    }

    std::vector<Pixel> readPixels() {
        glFinish();
        std::vector<Pixel> pixels(SIZE * SIZE);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        return pixels;
    }

    // The pixel a point of the scene falls on.
    static int column(float x) { return (int)std::floor((x + EXTENT) / (2 * EXTENT) * SIZE); }
    static Pixel at(const std::vector<Pixel>& pixels, float x, float y) {
        return pixels[column(y) * SIZE + column(x)];
    }
    // Whether any pixel within one of the point's pixel has the colour.
    static bool nearColour(const std::vector<Pixel>& pixels, float x, float y, Pixel colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int cx = column(x) + dx, cy = column(y) + dy;
                if (cx >= 0 && cy >= 0 && cx < SIZE && cy < SIZE &&
                    pixels[cy * SIZE + cx] == colour)
                    return true;
            }
        return false;
    }
    static int count(const std::vector<Pixel>& pixels, Pixel colour) {
        int n = 0;
        for (const Pixel& p : pixels)
            n += p == colour;
        return n;
    }

    static void expectArraysOff() {
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    }
    // After a one-colour draw: lighting and texturing back on, the colour left current and as
    // the front diffuse material.
    static void expectFlatColourState(const float colour[4]) {
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        expectArraysOff();
        float current[4], diffuse[4];
        glGetFloatv(GL_CURRENT_COLOR, current);
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(current[c], colour[c]);
            EXPECT_EQ(diffuse[c], colour[c]);
        }
    }

    static GlWindow* window;
};

GlWindow* LegacyDraw::window = nullptr;

const Pixel BLACK{0, 0, 0};
const Pixel WHITE{255, 255, 255};
const Pixel RED{255, 0, 0};
const Pixel GREEN{0, 255, 0};
const float RED_COLOUR[4] = {1, 0, 0, 1};
const float GREEN_COLOUR[4] = {0, 1, 0, 1};

// Points on the knot's curve (default radii), where the tube is at its widest on screen.
std::vector<std::pair<float, float>> curvePoints(int leaves, int count) {
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < count; ++i) {
        const double t = 2.0 * M_PI * i / count;
        points.emplace_back(float(0.5 * std::sin(t) - std::sin((leaves - 1) * t)),
                            float(std::cos((leaves - 1) * t) + 0.5 * std::cos(t)));
    }
    return points;
}

TEST_F(LegacyDraw, DrawCoversWhereTheMeshesProject) {
    const TrefoilKnot knot(1, 0.5f, 0.2f, 3, 180, 18, true, 3, 0);
    legacy::draw(knot);
    std::vector<Pixel> pixels = readPixels();
    expectArraysOff();
    for (const auto& [x, y] : curvePoints(3, 90))
        EXPECT_EQ(at(pixels, x, y), WHITE) << x << ", " << y;
    // The middle of the knot and the corners stay empty.
    EXPECT_EQ(at(pixels, 0, 0), BLACK);
    EXPECT_EQ(at(pixels, -1.9f, -1.9f), BLACK);
    EXPECT_EQ(at(pixels, 1.9f, 1.9f), BLACK);

    glClear(GL_COLOR_BUFFER_BIT);
    const Torus torus(1, 0.5f, 36, 18, true, 3);
    legacy::draw(torus);
    pixels = readPixels();
    expectArraysOff();
    // Seen along its axis the torus is a ring from radius 0.5 to 1.5.
    for (int a = 0; a < 12; ++a) {
        const float angle = a * 0.5236f;
        EXPECT_EQ(at(pixels, 1.0f * std::cos(angle), 1.0f * std::sin(angle)), WHITE);
        EXPECT_EQ(at(pixels, 0.3f * std::cos(angle), 0.3f * std::sin(angle)), BLACK);
        EXPECT_EQ(at(pixels, 1.7f * std::cos(angle), 1.7f * std::sin(angle)), BLACK);
    }
}

TEST_F(LegacyDraw, DrawFeedsTheNormalsToLighting) {
    // A white light along the view axis: the tube's near side faces it, so it is bright (a
    // little less where the curve climbs), and dark once the normals are reversed. Normals read
    // from the wrong offset would not light it so.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float direction[4] = {0, 0, 1, 0};
    const float white[4] = {1, 1, 1, 1};
    const float none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);

    TrefoilKnot knot(1, 0.5f, 0.2f, 3, 180, 18, true, 3, 0);
    legacy::draw(knot);
    std::vector<Pixel> pixels = readPixels();
    for (const auto& [x, y] : curvePoints(3, 30))
        EXPECT_GT(at(pixels, x, y).r, 140) << x << ", " << y;

    knot.reverseNormals();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    legacy::draw(knot);
    pixels = readPixels();
    for (const auto& [x, y] : curvePoints(3, 30))
        EXPECT_LT(at(pixels, x, y).r, 30) << x << ", " << y;
}

TEST_F(LegacyDraw, LinesDrawInTheirColourAndRestoreState) {
    const TrefoilKnot knot(1, 0.5f, 0.2f, 3, 60, 6, false, 3, 0);
    const Torus torus(1, 0.5f, 36, 18, true, 3);
    const std::vector<std::pair<std::string, std::function<void()>>> draws = {
        {"knot", [&] { legacy::drawLines(knot, RED_COLOUR); }},
        {"torus", [&] { legacy::drawLines(torus, RED_COLOUR); }},
    };
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_LIGHTING); // would darken the lines if left on
        draw();
        const std::vector<Pixel> pixels = readPixels();
        expectFlatColourState(RED_COLOUR);
        EXPECT_GT(count(pixels, RED), 500);
        EXPECT_EQ(count(pixels, RED) + count(pixels, BLACK), SIZE * SIZE);
        EXPECT_EQ(at(pixels, 0, 0), BLACK);
    }
}

TEST_F(LegacyDraw, WithLinesPutsTheEdgesOnTopOfTheFaces) {
    glEnable(GL_DEPTH_TEST);
    const TrefoilKnot knot(1, 0.5f, 0.2f, 3, 60, 6, false, 3, 0);
    legacy::drawWithLines(knot, RED_COLOUR);
    const std::vector<Pixel> pixels = readPixels();
    expectFlatColourState(RED_COLOUR);
    float factor = 0, units = 0;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    EXPECT_EQ(factor, 1.0f);
    EXPECT_EQ(units, 1.0f);
    const int withOffset = count(pixels, RED);

    // The same without the offset: the faces hide many of their own edges.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    legacy::draw(knot);
    legacy::drawLines(knot, RED_COLOUR);
    const int withoutOffset = count(readPixels(), RED);
    EXPECT_GT(withOffset, withoutOffset + withoutOffset / 5)
        << withOffset << " edge pixels with the offset, " << withoutOffset << " without";
    // Faces show between the edges.
    EXPECT_GT(SIZE * SIZE - count(pixels, RED) - count(pixels, BLACK), 1000);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Torus torus(1, 0.5f, 36, 18, false, 3);
    legacy::drawWithLines(torus, GREEN_COLOUR);
    const std::vector<Pixel> torusPixels = readPixels();
    expectFlatColourState(GREEN_COLOUR);
    EXPECT_GT(count(torusPixels, GREEN), 500);
}

TEST_F(LegacyDraw, PathFollowsTheCurve) {
    const TrefoilKnot knot(1, 0.5f, 0.2f, 3, 180, 18, true, 3, 0);
    legacy::drawPath(knot, GREEN_COLOUR);
    const std::vector<Pixel> pixels = readPixels();
    expectFlatColourState(GREEN_COLOUR);
    for (const auto& [x, y] : curvePoints(3, 60))
        EXPECT_TRUE(nearColour(pixels, x, y, GREEN)) << x << ", " << y;
    // A thin line, not the tube: a pixel a tube radius off the curve stays empty.
    EXPECT_EQ(at(pixels, 0, 1.5f - 0.15f), BLACK);
    EXPECT_EQ(count(pixels, GREEN) + count(pixels, BLACK), SIZE * SIZE);
}

// The curve turns with the mesh onto the up axis, whether built there, turned there later from Z,
// or turned back onto Z: the view looks down Z, so it shows the turned curve's x and y.
TEST_F(LegacyDraw, PathTurnsWithTheUpAxis) {
    const struct {
        int builtAxis, turnedAxis;
    } cases[] = {{1, 1}, {2, 2}, {3, 1}, {3, 2}, {1, 3}, {2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "built on axis " << c.builtAxis << ", turned onto " << c.turnedAxis);
        glClear(GL_COLOR_BUFFER_BIT);
        TrefoilKnot knot(1, 0.5f, 0.2f, 3, 180, 18, true, c.builtAxis, 0);
        knot.setUpAxis(c.turnedAxis);
        legacy::drawPath(knot, GREEN_COLOUR);
        const std::vector<Pixel> pixels = readPixels();
        unsigned int missed = 0;
        for (int i = 0; i < 60; ++i) {
            const double t = 2.0 * M_PI * i / 60;
            const float x = float(0.5 * std::sin(t) - std::sin(2 * t));
            const float y = float(std::cos(2 * t) + 0.5 * std::cos(t));
            const float z = float(0.5 * std::sin(3 * t));
            // The quarter turns that carry the curve's own Z axis onto X and Y.
            const float screenX = c.turnedAxis == 1 ? z : x;
            const float screenY = c.turnedAxis == 2 ? z : y;
            missed += !nearColour(pixels, screenX, screenY, GREEN);
        }
        EXPECT_EQ(missed, 0u);
    }
}

TEST_F(LegacyDraw, SeamPointsMarkEveryRingStart) {
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        glClear(GL_COLOR_BUFFER_BIT);
        const int n = 24, m = 4;
        const TrefoilKnot knot(1, 0.5f, 0.2f, 3, n, m, smooth, 3, 1);
        legacy::drawSeamPoints(knot, RED_COLOUR);
        const std::vector<Pixel> pixels = readPixels();
        expectFlatColourState(RED_COLOUR);
        const float* v = knot.getVertices();
        std::vector<bool> expected(SIZE * SIZE, false);
        for (int k = 0; k <= n; ++k) {
            // The first vertex of ring k, and for the last ring its last vertex.
            const unsigned int index = smooth ? (k < n ? k * (m + 1) : (n + 1) * (m + 1) - 1)
                                              : (k < n ? 4 * k * m : 4 * n * m - 1);
            const float x = v[3 * index], y = v[3 * index + 1];
            EXPECT_TRUE(nearColour(pixels, x, y, RED)) << "ring " << k;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    expected[(column(y) + dy) * SIZE + column(x) + dx] = true;
        }
        // Nothing else is marked.
        int stray = 0;
        for (int i = 0; i < SIZE * SIZE; ++i)
            stray += pixels[i] == RED && !expected[i];
        EXPECT_EQ(stray, 0);
        EXPECT_EQ(count(pixels, RED) + count(pixels, BLACK), SIZE * SIZE);
    }
}

} // namespace
