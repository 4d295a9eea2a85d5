/*
 * Tests the text drawn over the scene, the resize callback and the switch between overlay and
 * scene projections. Picture checks read a drawn frame back and either compare it with the same
 * text drawn straight through infoFont or count pixels of one colour in a rectangle, with y
 * running up from the bottom. The interval tests put fakeClock in place of the Timer's clock and
 * step fakeNow by hand, so their times are exact. The window is shared, so a test that resizes it
 * must restore 1500 x 500.
 */
#include "tests/app/AppFixture.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Frame.h>
#include <trefoilknots/app/InfoOverlay.h>
#include <trefoilknots/app/Input.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/app/Timer.h>

#include <GLFW/glfw3.h>
#include <glad/gl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

std::int64_t fakeNow = 0;
std::int64_t fakeClock() {
    return fakeNow;
}

class InfoOverlayTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Beyond the far plane: the scene draws nothing and leaves the overlay alone.
        appState.viewDistance = 200;
    }
    // Runs after a failed assertion as well, so the fake clock does not reach the next test.
    void TearDown() override { Timer::setClock(nullptr); }
};

// The overlay's white lines as they must read, drawn straight with the font.
Pixels referenceLines(const std::vector<std::string>& lines) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    infoFont.setWindowSize(1500, 500);
    infoFont.setColor(1, 1, 1, 1);
    float y = 500 - 15;
    for (const std::string& line : lines) {
        infoFont.drawText(1, y, line.c_str());
        y -= 20;
    }
    infoFont.drawText(1, 1, "Press N to change # of leaves");
    return readFrame();
}

// Compares the left half, where the parameter and help lines are.
int differingPixels(const Pixels& a, const Pixels& b) {
    // Columns from 700 on are left out because the reference has no frame rate; comparing 3 bytes
    // leaves alpha out too.
    int count = 0;
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 700; ++x) {
            count += std::memcmp(a.at(x, y), b.at(x, y), 3) != 0 ? 1 : 0;
        }
    }
    return count;
}

// The counts follow from 180 sectors and 18 sides: 181 * 19 = 3439 vertices, and 180 * 18 * 6 =
// 19440 indices, two triangles a cell. Neither depends on the leaves.
std::vector<std::string> expectedLines(int leaves) {
    return {"Major Radius: 1.000",          "Minor Radius: 0.500", "Tube Radius: 0.200",
            "N: " + std::to_string(leaves), "Sector Count: 180",   "Side Count: 18",
            "Vertex Count: 3439",           "Index Count: 19440"};
}

TEST_F(InfoOverlayTest, LinesShowTheSmoothKnotAndFollowTheLeavesKey) {
    drawFrame();
    // Must be read before referenceLines runs, which clears and redraws the same framebuffer.
    const Pixels frame = readFrame();
    EXPECT_GT(frame.litCount(0, 340, 200, 500), 500); // there is text at all
    EXPECT_EQ(differingPixels(frame, referenceLines(expectedLines(3))), 0);

    onKey(appState.window, GLFW_KEY_N, 0, GLFW_PRESS, 0);
    drawFrame();
    const Pixels next = readFrame();
    EXPECT_EQ(differingPixels(next, referenceLines(expectedLines(4))), 0);
    // Guards the comparison itself: if 3 and 4 leaves looked alike, the zero above would prove
    // nothing.
    EXPECT_GT(differingPixels(next, referenceLines(expectedLines(3))), 0);
}

// The rate is the frames drawn, the opening one included, over the time from first to last: 60 / 1
// s = 60.0, 59 / 1.0169 s = 58.0, 2 / 4 s = 0.5. Short of a full second the text stays at its
// start.
TEST_F(InfoOverlayTest, FrameRateAveragesWholeIntervals) {
    Timer::setClock(fakeClock);
    const struct {
        int frames;
        std::int64_t nanoseconds; // from the first frame to the last
        const char* expected;
    } cases[] = {
        {60, 1000000000, "60.0 FPS"},
        {59, 1016900000, "58.0 FPS"},
        {30, 999999999, "0.0 FPS"}, // not yet a full second
        {2, 4000000000, "0.5 FPS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        resetFrameRate();
        fakeNow = 1000;
        for (int frame = 0; frame < c.frames; ++frame) {
            // Spreads the frames evenly, the last landing exactly on the case's time; a case needs
            // at least 2 frames, or this divides by zero.
            fakeNow = 1000 + c.nanoseconds * frame / (c.frames - 1);
            drawFrameRate();
            if (frame < c.frames - 1) {
                // Holds for the 59 frames as well: the one before the last falls at 1.0169 s * 57
                // / 58, about 0.9994 s.
                EXPECT_STREQ(getFrameRateText(), "0.0 FPS");
            }
        }
        EXPECT_STREQ(getFrameRateText(), c.expected);
    }
}

TEST_F(InfoOverlayTest, FrameRateKeepsItsTextUntilTheNextInterval) {
    Timer::setClock(fakeClock);
    fakeNow = 0;
    drawFrameRate();
    fakeNow = 1000000000;
    drawFrameRate(); // 2 frames in 1 s
    EXPECT_STREQ(getFrameRateText(), "2.0 FPS");
    // The frame that closed the first interval is not counted again: the ten after it, 0.1 s
    // apart, give 10 / 1 s = 10.0, where counting it twice would read 11.0.
    for (int i = 1; i <= 10; ++i) {
        fakeNow = 1000000000 + i * 100000000;
        drawFrameRate();
        if (i < 10) {
            EXPECT_STREQ(getFrameRateText(), "2.0 FPS"); // held until the interval is whole
        }
    }
    EXPECT_STREQ(getFrameRateText(), "10.0 FPS");
}

// Yellow pixels inside a rectangle: the frame-rate text.
int yellowCount(const Pixels& p, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* c = p.at(x, y);
            count += c[0] > 200 && c[1] > 200 && c[2] < 50 ? 1 : 0;
        }
    }
    return count;
}

int whiteCount(const Pixels& p, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* c = p.at(x, y);
            count += c[0] > 200 && c[1] > 200 && c[2] > 200 ? 1 : 0;
        }
    }
    return count;
}

TEST_F(InfoOverlayTest, OverlayFollowsTheWindowCorners) {
    drawFrame();
    const Pixels full = readFrame();
    EXPECT_GT(yellowCount(full, 1400, 478, 1500, 500), 30); // "0.0 FPS" at the top right
    EXPECT_GT(whiteCount(full, 0, 478, 200, 500), 30);

    GLFWwindow* window = appState.window;
    glfwSetWindowSize(window, 900, 300);
    // The window system may apply the size later, so this polls up to 100 times, waiting at most
    // 0.01 s each, and then goes on, leaving the checks to fail instead of hanging.
    for (int i = 0; i < 100; ++i) {
        glfwPollEvents();
        int w = 0;
        int h = 0;
        glfwGetWindowSize(window, &w, &h);
        if (w == 900 && h == 300) {
            break;
        }
        glfwWaitEventsTimeout(0.01);
    }
    drawFrame();
    const Pixels small = readFrame();
    // Restored before the checks, so that a failed one cannot leave later tests a 900 x 300
    // window.
    glfwSetWindowSize(window, 1500, 500);
    for (int i = 0; i < 100; ++i) {
        glfwPollEvents();
        int w = 0;
        glfwGetWindowSize(window, &w, nullptr);
        if (w == 1500) {
            break;
        }
        glfwWaitEventsTimeout(0.01);
    }
    applySceneProjection();

    ASSERT_EQ(appState.windowWidth, 1500);
    // In a 900 x 300 window the first line sits 15 below its top, the rate at its right edge.
    EXPECT_GT(whiteCount(small, 0, 278, 200, 300), 30);
    EXPECT_GT(yellowCount(small, 800, 278, 900, 300), 30);
    // Text still placed for the 1500 x 500 window would show up right of column 900 or above row
    // 300.
    EXPECT_EQ(yellowCount(small, 900, 0, 1500, 500), 0);
    EXPECT_EQ(whiteCount(small, 0, 300, 1500, 500), 0);
}

TEST_F(InfoOverlayTest, FrameRateSitsAgainstTheTopRightCorner) {
    drawFrame();
    const Pixels frame = readFrame();
    // "0.0 FPS" is seven glyphs of advance 10: its right end one pixel inside the window, its
    // baseline 15 below the top, in yellow.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    infoFont.setWindowSize(1500, 500);
    infoFont.setColor(1, 1, 0, 1);
    infoFont.drawText(1500 - 70 - 1, 500 - 15, "0.0 FPS");
    const Pixels reference = readFrame();
    int differing = 0;
    for (int y = 400; y < 500; ++y) {
        for (int x = 1000; x < 1500; ++x) {
            differing += std::memcmp(frame.at(x, y), reference.at(x, y), 3) != 0 ? 1 : 0;
        }
    }
    // Makes sure the reference holds text, since two blank corners would also match.
    EXPECT_GT(yellowCount(reference, 1400, 478, 1500, 500), 30);
    EXPECT_EQ(differing, 0);
}

TEST_F(InfoOverlayTest, ResizeCallbackLogsOneLinePerCall) {
    StdoutCapture capture;
    onFramebufferSize(appState.window, 1, 1); // the arguments are ignored
    onFramebufferSize(appState.window, 1, 1);
    const std::string log = capture.text();
    EXPECT_EQ(log, "Framebuffer resized: 1500x500 (Window: 1500x500)\n"
                   "Framebuffer resized: 1500x500 (Window: 1500x500)\n");
    // The viewport, like the log, must come from the window's real size and not from the 1 x 1
    // passed in.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1500);
    EXPECT_EQ(viewport[3], 500);
}

TEST_F(InfoOverlayTest, OverlayProjectionMapsTheWindowToClipSpace) {
    applyOverlayProjection();
    const Matrix4& p = projectionMatrix;
    const struct {
        float x, y, clipX, clipY;
    } corners[] = {{0, 0, -1, -1}, {1500, 500, 1, 1}, {750, 250, 0, 0}};
    for (const auto& c : corners) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Elements 0 and 5 scale, 12 and 13 shift: x = 1500 gives 1500 * 2 / 1500 - 1 = 1, and x =
        // 750 gives 0.
        EXPECT_NEAR(p[0] * c.x + p[12], c.clipX, 1e-6f);
        EXPECT_NEAR(p[5] * c.y + p[13], c.clipY, 1e-6f);
    }
    EXPECT_EQ(p[10], -1.0f);
    EXPECT_EQ(p[15], 1.0f);
    applySceneProjection();
    // Here -1 makes w follow depth, which the overlay's matrix does not do. p refers to this same
    // global, so it has changed as well.
    EXPECT_EQ(projectionMatrix[11], -1.0f); // the perspective is back
}

} // namespace
