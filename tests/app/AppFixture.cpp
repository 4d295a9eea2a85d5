/*
 * Sets up one GL window and an offscreen framebuffer for the whole test binary, and lets tests
 * draw, read back and compare frames or capture standard output. AppEnvironment builds the shared
 * objects once; AppTest then puts the state back before each test and needs that window to exist.
 * Drawing relies on the offscreen framebuffer being bound, which creation and readFrame both leave
 * so.
 */
#include "tests/app/AppFixture.h"

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Frame.h>
#include <trefoilknots/app/InfoOverlay.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/text/BuiltInFont.h>

#include <GLFW/glfw3.h>
#include <glad/gl.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace trefoil {

namespace {
std::unique_ptr<GlWindow> theWindow;

// drawFrame swaps the default framebuffer, after which its back buffer is undefined. The tests
// let it draw into this offscreen framebuffer instead, which keeps the frame for reading.
GLuint frameBuffer = 0;
GLuint colourBuffer = 0;
GLuint depthBuffer = 0;

// Needs a current GL context. The new framebuffer stays bound on return, and the completeness
// check in SetUp looks at that binding.
void createFrameBuffer(int width, int height) {
    glGenRenderbuffers(1, &colourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthBuffer);
}
} // namespace

void AppEnvironment::SetUp() {
    theWindow = std::make_unique<GlWindow>(1500, 500);
    ASSERT_TRUE(theWindow->ok()) << theWindow->error();
    appState.window = theWindow->get();
    initAppState();
    // Assigned again after initAppState, so the pointer is right whatever that reset does to it.
    appState.window = theWindow->get();
    createFrameBuffer(1500, 500);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    setupGlState();
    ASSERT_TRUE(buildSceneShader());
    uploadMeshes();
    ASSERT_TRUE(infoFont.loadFont(fntCourier20, bitmapCourier20));
    applySceneProjection();
}

// Every binary that links this fixture gets the one window.
testing::Environment* const appEnvironment = testing::AddGlobalTestEnvironment(new AppEnvironment);

void AppEnvironment::TearDown() {
    // Without a window the entry points were never loaded: there is nothing to delete.
    if (theWindow && theWindow->ok()) {
        glDeleteFramebuffers(1, &frameBuffer);
        glDeleteRenderbuffers(1, &colourBuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
    }
    // The window goes last, because deleting the GL objects above needs its context.
    theWindow.reset();
}

GlWindow* AppEnvironment::window() {
    return theWindow.get();
}

void AppTest::SetUp() {
    ASSERT_NE(AppEnvironment::window(), nullptr);
    ASSERT_TRUE(AppEnvironment::window()->ok());
    initAppState();
    appState.window = AppEnvironment::window()->get();
    // initAppState keeps showTorus and leafCount as they are, so a previous test's values are
    // replaced here.
    appState.showTorus = true;
    appState.leafCount = 3;
    // If either knot has another leaf count, both are set back to 3 before uploadMeshes runs;
    // otherwise the calls are skipped.
    if (flatKnot.getLeavesCount() != 3 || smoothKnot.getLeavesCount() != 3) {
        flatKnot.setLeavesCount(3);
        smoothKnot.setLeavesCount(3);
    }
    setupGlState();
    // Polygon mode and blending belong to the shared context and would carry over from one test to
    // the next.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_BLEND);
    uploadMeshes();
    applySceneProjection();
    resetFrameRate();
}

int Pixels::litCount(int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = at(x, y);
            // A channel has to exceed 8 of 255: (8, 8, 8) counts as black, (9, 0, 0) as lit.
            if (p[0] > 8 || p[1] > 8 || p[2] > 8) {
                ++count;
            }
        }
    }
    return count;
}

int Pixels::differingCount(const Pixels& other, int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = at(x, y);
            const unsigned char* q = other.at(x, y);
            // Each comparison adds 0 or 1 per pixel, and alpha is ignored. The rectangle must lie
            // inside both frames, as at() checks no bounds.
            count += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
        }
    }
    return count;
}

Pixels readFrame() {
    Pixels pixels;
    pixels.width = 1500;
    pixels.height = 500;
    pixels.rgba.resize(static_cast<size_t>(pixels.width) * pixels.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    // Rows are packed without padding, as at() expects: 1500 * 4 = 6000 bytes a row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    return pixels;
}

Pixels drawnFrame() {
    drawFrame();
    return readFrame();
}

StdoutCapture::StdoutCapture() {
    // Text already buffered goes to the real output first, or it would land in the capture.
    std::fflush(stdout);
    char name[] = "/tmp/app-test-stdout-XXXXXX";
    const int fd = mkstemp(name);
    path = name;
    savedFd = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    // Standard output now refers to the temporary file itself, so this descriptor is no longer
    // needed.
    close(fd);
}

// Restores standard output even when the test never called text(); after an earlier call this does
// nothing more.
StdoutCapture::~StdoutCapture() {
    text();
}

std::string StdoutCapture::text() {
    if (!done) {
        done = true;
        // Moves buffered text into the temporary file before the descriptor is switched back;
        // later it would go to the real output and be missing from the capture.
        std::fflush(stdout);
        dup2(savedFd, STDOUT_FILENO);
        close(savedFd);
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        captured = ss.str();
        unlink(path.c_str());
    }
    return captured;
}

} // namespace trefoil
