#include <trefoilknots/app/ParameterPanel.h>

#include "tests/app/AppFixture.h"
#include "tests/support/AllocationCounter.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Frame.h>
#include <trefoilknots/app/Input.h>
#include <trefoilknots/app/PanelSettings.h>
#include <trefoilknots/app/SceneActions.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/app/Screenshot.h>

#include "tests/support/TestFolder.h"
#include <trefoilknots/image/Png.h>

#include <GLFW/glfw3.h>
#include <glad/gl.h>
#include <imgui.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace trefoil;

namespace {

// Window pixels, y up. The panel, 470 x 310, opens where it covers the least of the knots and
// the overlay's lines: at the top, between the left and the middle knot, 28 below the top edge.
struct Rect {
    int x0, y0, x1, y1;
};
constexpr Rect PANEL{192, 500 - 338, 662, 500 - 28};
constexpr Rect BESIDE_PANEL{664, 0, 1500, 476}; // below the frame rate's line
constexpr Rect BELOW_PANEL{0, 0, 1500, 160};
constexpr Rect LEFT_OF_PANEL{0, 0, 190, 476};
constexpr Rect BELOW_RATE{0, 0, 1500, 476};
// Where it opened before: at the top right, over two thirds of the textured knot.
constexpr Rect TOP_RIGHT{1022, 500 - 338, 1492, 500 - 28};

int differing(const Pixels& a, const Pixels& b, const Rect& r) {
    return a.differingCount(b, r.x0, r.y0, r.x1, r.y1);
}

// The GL state a frame leaves behind, which the next frame's scene starts from.
struct GlState {
    std::array<GLint, 22> values{};
    bool operator==(const GlState&) const = default;
};
GlState glState() {
    GlState s;
    GLint* v = s.values.data();
    const GLenum queries[] = {
        GL_CURRENT_PROGRAM, GL_VERTEX_ARRAY_BINDING, GL_ARRAY_BUFFER_BINDING, GL_TEXTURE_BINDING_2D,
        GL_ACTIVE_TEXTURE,  GL_BLEND_SRC_RGB,        GL_BLEND_DST_RGB,        GL_BLEND_SRC_ALPHA,
        GL_BLEND_DST_ALPHA, GL_BLEND_EQUATION_RGB,   GL_UNPACK_ALIGNMENT,     GL_DEPTH_FUNC};
    for (const GLenum q : queries) {
        glGetIntegerv(q, v++);
    }
    for (const GLenum cap : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST}) {
        *v++ = glIsEnabled(cap);
    }
    glGetIntegerv(GL_POLYGON_MODE, v);
    v += 2;
    glGetIntegerv(GL_VIEWPORT, v);
    return s;
}

class ParameterPanelTest : public AppTest {
protected:
    void TearDown() override {
        parameterPanel.shutdown();
        glfwSetKeyCallback(appState.window, nullptr);
        glfwSetMouseButtonCallback(appState.window, nullptr);
        glfwSetCursorPosCallback(appState.window, nullptr);
    }
};

// In filled and in line mode: the panel draws over its own rectangle only, leaves the GL state
// as the scene left it, and once hidden the frames are again those of a run that never showed it.
TEST_F(ParameterPanelTest, HiddenPanelLeavesTheFramesAsTheyWere) {
    for (const int presses : {0, 1}) {
        SCOPED_TRACE(presses ? "lines" : "filled");
        for (int i = 0; i < presses; ++i) {
            onKey(appState.window, GLFW_KEY_D, 0, GLFW_PRESS, 0);
        }
        drawnFrame(); // the translucent torus blends from the second frame on
        const Pixels before = drawnFrame();
        const GlState stateBefore = glState();

        parameterPanel.toggle();
        drawnFrame(); // the first shown frame lays the panel out; the second has its final look
        const Pixels shown = drawnFrame();
        EXPECT_GT(differing(before, shown, PANEL), 40000);
        EXPECT_EQ(differing(before, shown, BESIDE_PANEL), 0);
        EXPECT_EQ(differing(before, shown, BELOW_PANEL), 0);
        EXPECT_EQ(differing(before, shown, LEFT_OF_PANEL), 0);
        EXPECT_EQ(glState(), stateBefore);

        parameterPanel.toggle();
        const Pixels hidden = drawnFrame();
        EXPECT_EQ(differing(before, hidden, BELOW_RATE), 0);
        EXPECT_EQ(glState(), stateBefore);
    }
}

int knotPixels(const Pixels& frame, const Rect& r) {
    return frame.litCount(r.x0, r.y0, r.x1, r.y1);
}

// The panel first shows where it hides the least of the knots (not the torus) as they lie then:
// at the start less than at the top right, and none of the textured knot; turned and moved nearer,
// the scene gives it another place, which again hides less than the top right would.
TEST_F(ParameterPanelTest, PanelOpensWhereItCoversTheLeastOfTheKnots) {
    // A white texture, so that the right knot shows as the grid's would.
    GLuint white = 0;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const unsigned char texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    appState.gridTexture = white;
    appState.showTorus = false; // the knots alone, whose pixels are counted
    const Pixels scene = drawnFrame();
    parameterPanel.toggle();
    drawnFrame();
    const Pixels shown = drawnFrame();
    EXPECT_GT(differing(scene, shown, PANEL), 40000);
    EXPECT_EQ(differing(scene, shown, BESIDE_PANEL), 0);
    EXPECT_LT(knotPixels(scene, PANEL), knotPixels(scene, TOP_RIGHT));
    EXPECT_EQ(differing(scene, shown, {980, 0, 1500, 476}), 0) << "the textured knot is covered";
    parameterPanel.shutdown();

    // The middle knot near and to the left: the free room is at the right.
    appState.viewDistance = 3;
    appState.modelAngleY = 60;
    const Pixels turned = drawnFrame();
    const std::array<float, 2> place =
        ParameterPanel::leastCoveringPlace(1500, 500, knotScreenPoints());
    parameterPanel.toggle();
    drawnFrame();
    const Pixels turnedShown = drawnFrame();
    const Rect at{static_cast<int>(place[0]), 500 - static_cast<int>(place[1]) - 310,
                  static_cast<int>(place[0]) + 470, 500 - static_cast<int>(place[1])};
    EXPECT_GT(differing(turned, turnedShown, at), 40000);
    EXPECT_LE(knotPixels(turned, at), knotPixels(turned, TOP_RIGHT));
    EXPECT_LE(knotPixels(turned, at), knotPixels(turned, PANEL));
    appState.gridTexture = 0;
    glDeleteTextures(1, &white);
}

// While shown, presses over the panel and keys for its text fields are the panel's; while
// hidden, whatever the panel last wanted, everything is the scene's as before.
TEST_F(ParameterPanelTest, EventsGoToThePanelOnlyWhenItWantsThem) {
    parameterPanel.toggle();
    drawnFrame();
    struct Case {
        bool shown, wantsMouse, wantsText;
        bool turns, keys;
    };
    const Case cases[] = {
        {true, false, false, true, true}, {true, true, false, false, true},
        {true, false, true, true, false}, {true, true, true, false, false},
        {false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << c.wantsMouse << c.wantsText);
        if (parameterPanel.isShown() != c.shown) {
            parameterPanel.toggle();
        }
        ImGui::GetIO().WantCaptureMouse = c.wantsMouse;
        ImGui::GetIO().WantTextInput = c.wantsText;
        appState.leftButtonDown = false;
        onMouseButton(appState.window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
        EXPECT_EQ(appState.leftButtonDown, c.turns);
        onMouseButton(appState.window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
        EXPECT_FALSE(appState.leftButtonDown); // a release always ends the scene's drag

        const bool torusBefore = appState.showTorus;
        onKey(appState.window, GLFW_KEY_T, 0, GLFW_PRESS, 0);
        EXPECT_EQ(appState.showTorus != torusBefore, c.keys);
        const bool shownBefore = parameterPanel.isShown();
        onKey(appState.window, GLFW_KEY_P, 0, GLFW_PRESS, 0);
        EXPECT_EQ(parameterPanel.isShown() != shownBefore, c.keys);
        if (parameterPanel.isShown() != shownBefore) {
            parameterPanel.toggle();
        }
    }
}

// A drag begun in the scene whose button comes up over the panel has ended: moving the pointer
// afterwards turns and moves nothing.
TEST_F(ParameterPanelTest, SceneDragReleasedOverThePanelEnds) {
    parameterPanel.toggle();
    drawnFrame();
    for (const int button : {GLFW_MOUSE_BUTTON_LEFT, GLFW_MOUSE_BUTTON_RIGHT}) {
        SCOPED_TRACE(button);
        ImGui::GetIO().WantCaptureMouse = false;
        onMouseButton(appState.window, button, GLFW_PRESS, 0);
        ImGui::GetIO().WantCaptureMouse = true; // the pointer has reached the panel
        onMouseButton(appState.window, button, GLFW_RELEASE, 0);
        const float angleX = appState.modelAngleX;
        const float angleY = appState.modelAngleY;
        const float distance = appState.viewDistance;
        onCursorPos(appState.window, appState.cursorX + 40, appState.cursorY + 30);
        EXPECT_EQ(appState.modelAngleX, angleX);
        EXPECT_EQ(appState.modelAngleY, angleY);
        EXPECT_EQ(appState.viewDistance, distance);
    }
}

// Start-up installs the program's callbacks first; the panel's backend then calls them from its
// own, and gives them back when the panel is shut down.
TEST_F(ParameterPanelTest, BackendCallsTheProgramsCallbacks) {
    GLFWwindow* const w = appState.window;
    glfwSetKeyCallback(w, onKey);
    glfwSetMouseButtonCallback(w, onMouseButton);
    glfwSetCursorPosCallback(w, onCursorPos);
    parameterPanel.toggle();
    drawnFrame();

    const GLFWkeyfun key = glfwSetKeyCallback(w, nullptr);
    glfwSetKeyCallback(w, key);
    const GLFWmousebuttonfun button = glfwSetMouseButtonCallback(w, nullptr);
    glfwSetMouseButtonCallback(w, button);
    ASSERT_NE(key, &onKey);
    ASSERT_NE(button, &onMouseButton);

    // Each event waits for the next frame, which hands it on.
    key(w, GLFW_KEY_T, 0, GLFW_PRESS, 0);
    EXPECT_TRUE(appState.showTorus);
    drawnFrame();
    EXPECT_FALSE(appState.showTorus);
    key(w, GLFW_KEY_N, 0, GLFW_PRESS, 0);
    drawnFrame();
    EXPECT_EQ(smoothKnot.getLeavesCount(), 4);
    EXPECT_EQ(flatKnot.getLeavesCount(), 4);
    ImGui::GetIO().WantCaptureMouse = false;
    button(w, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    drawFrame();
    EXPECT_TRUE(appState.leftButtonDown);
    button(w, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    drawFrame();
    EXPECT_FALSE(appState.leftButtonDown);

    parameterPanel.shutdown();
    EXPECT_EQ(glfwSetKeyCallback(w, onKey), &onKey);
    EXPECT_EQ(glfwSetMouseButtonCallback(w, onMouseButton), &onMouseButton);
}

// A key pressed and released between two frames reaches the panel as a press in one frame and
// a release in the next: the panel reads keys as held or not once a frame, and would otherwise
// never see it. P, queued behind them, hides the panel with Enter's release.
TEST_F(ParameterPanelTest, PressAndReleaseInOneFrameEachReachThePanel) {
    GLFWwindow* const w = appState.window;
    glfwSetKeyCallback(w, onKey);
    parameterPanel.toggle();
    drawnFrame();
    const GLFWkeyfun key = glfwSetKeyCallback(w, nullptr);
    glfwSetKeyCallback(w, key);
    const ImGuiIO& io = ImGui::GetIO();

    key(w, GLFW_KEY_ENTER, 0, GLFW_PRESS, 0);
    key(w, GLFW_KEY_ENTER, 0, GLFW_RELEASE, 0);
    key(w, GLFW_KEY_P, 0, GLFW_PRESS, 0);
    key(w, GLFW_KEY_P, 0, GLFW_RELEASE, 0);
    EXPECT_FALSE(io.KeysDown[GLFW_KEY_ENTER]);
    drawnFrame();
    EXPECT_TRUE(io.KeysDown[GLFW_KEY_ENTER]);
    EXPECT_FALSE(io.KeysDown[GLFW_KEY_P]);
    EXPECT_TRUE(parameterPanel.isShown());
    drawnFrame();
    // Enter's release and P's press together: different keys.
    EXPECT_FALSE(io.KeysDown[GLFW_KEY_ENTER]);
    EXPECT_TRUE(io.KeysDown[GLFW_KEY_P]);
    EXPECT_FALSE(parameterPanel.isShown());
    drawnFrame();
    EXPECT_FALSE(io.KeysDown[GLFW_KEY_P]); // the release reaches the hidden panel too
}

struct BufferSizes {
    GLint vertices = 0;
    GLint indices = 0;
    bool operator==(const BufferSizes&) const = default;
};
BufferSizes uploaded(const MeshBuffers& buffers) {
    BufferSizes sizes;
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &sizes.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(buffers.vertexArray); // the element buffer is the vertex array's
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &sizes.indices);
    glBindVertexArray(0);
    return sizes;
}
template <typename Mesh> BufferSizes sizesOf(const Mesh& mesh) {
    return {static_cast<GLint>(mesh.getInterleavedVertexSize()),
            static_cast<GLint>(mesh.getIndexSize())};
}

// The values a frame's panel hands over reach the buffers and the GL state before the frame
// draws: each changed mesh is uploaded, the others are left, and the fill mode looks as the D key
// makes it.
TEST_F(ParameterPanelTest, AppliedValuesAreUploadedBeforeTheFrameDraws) {
    drawnFrame();
    const BufferSizes flatBefore = uploaded(appState.flatKnotBuffers);
    const BufferSizes torusBefore = uploaded(appState.torusBuffers);
    onKey(appState.window, GLFW_KEY_D, 0, GLFW_PRESS, 0);
    const Pixels lines = drawnFrame();
    onKey(appState.window, GLFW_KEY_D, 0, GLFW_PRESS, 0);
    onKey(appState.window, GLFW_KEY_D, 0, GLFW_PRESS, 0);
    drawnFrame();

    PanelSettings settings = PanelSettings::capture(flatKnot, smoothKnot, torus, appState);
    settings.scene.fillMode = 1;
    uploadChanges(settings.applyTo(flatKnot, smoothKnot, torus, appState));
    EXPECT_EQ(differing(lines, drawnFrame(), BELOW_RATE), 0);

    settings.smoothKnot.sectors = 360;
    settings.smoothKnot.sides = 64;
    settings.torus.sides = 24;
    uploadChanges(settings.applyTo(flatKnot, smoothKnot, torus, appState));
    EXPECT_EQ(uploaded(appState.smoothKnotBuffers), sizesOf(smoothKnot));
    EXPECT_EQ(uploaded(appState.torusBuffers), sizesOf(torus));
    EXPECT_NE(uploaded(appState.torusBuffers), torusBefore);
    EXPECT_EQ(uploaded(appState.flatKnotBuffers), flatBefore);
    EXPECT_EQ(sizesOf(smoothKnot).indices, 360 * 64 * 6 * 4);

    settings.smoothKnot.sectors = 180;
    settings.smoothKnot.sides = 18;
    settings.torus.sides = 18;
    uploadChanges(settings.applyTo(flatKnot, smoothKnot, torus, appState));
}

// ImGui allocates through its own functions, not operator new: both are counted.
int imguiAllocations = 0;
void* countedAlloc(size_t size, void*) {
    ++imguiAllocations;
    return std::malloc(size);
}
void countedFree(void* p, void*) {
    std::free(p);
}

TEST_F(ParameterPanelTest, SteadyFramesWithThePanelShownAllocateNothing) {
    ImGui::SetAllocatorFunctions(countedAlloc, countedFree);
    parameterPanel.toggle();
    for (int i = 0; i < 10; ++i) {
        drawFrame();
    }
    ASSERT_GT(imguiAllocations, 0) << "ImGui's own allocations are not counted";
    constexpr int FRAMES = 100;
    imguiAllocations = 0;
    allocation_counter::start();
    for (int i = 0; i < FRAMES; ++i) {
        drawFrame();
    }
    const int allocations = allocation_counter::stop() + imguiAllocations;
    std::printf("allocations per steady frame with the panel shown: %.3f\n",
                static_cast<double>(allocations) / FRAMES);
    EXPECT_EQ(allocations, 0);
    parameterPanel.shutdown();
}

// F12 with the panel shown: the picture is the frame without the panel, its top row first, and
// opaque, though the scene is drawn over a transparent clear colour.
TEST_F(ParameterPanelTest, F12WritesTheFrameWithoutThePanelTopRowFirstAndOpaque) {
    TestFolder folder("f12");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path()); // F12 writes to the working folder
    drawnFrame();
    const Pixels hidden = drawnFrame();
    parameterPanel.toggle();
    drawnFrame();
    requestScreenshot();
    const Pixels shown = drawnFrame();
    std::filesystem::current_path(previous);
    ASSERT_GT(differing(hidden, shown, PANEL), 40000) << "the panel shows in the frame";

    Png png;
    ASSERT_TRUE(png.read((folder.path() / "knots-001.png").string().c_str()))
        << png.getErrorMessage();
    ASSERT_EQ(png.getWidth(), 1500);
    ASSERT_EQ(png.getHeight(), 500);
    int differ = 0, seeThrough = 0;
    for (int row = 0; row < 500; ++row) {
        const int y = 499 - row; // GL counts rows from the bottom
        for (int x = 0; x < 1500; ++x) {
            const unsigned char* p = png.getData() + (row * 1500 + x) * 4;
            const unsigned char* q = hidden.at(x, y);
            if (y < BELOW_RATE.y1) { // the frame rate's line may change from frame to frame
                differ += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
            }
            seeThrough += p[3] != 255;
        }
    }
    EXPECT_EQ(differ, 0) << "pixels unlike the frame without the panel";
    EXPECT_EQ(seeThrough, 0) << "pixels not opaque";
}

} // namespace
