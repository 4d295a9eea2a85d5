#include "tests/app/AppFixture.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Input.h>

#include <GLFW/glfw3.h>

#include <cstring>
#include <vector>

using namespace trefoil;

namespace {

using InputTest = AppTest;

struct Step {
    int button;  // -1: a cursor event at (x, y); otherwise a button event
    int action;  // GLFW_PRESS or GLFW_RELEASE for button events
    double x, y; // cursor position
};

struct DragCase {
    const char* name;
    std::vector<Step> steps;
    float angleX, angleY, distance;
};

// A real pointer for the button handler to read. GLFW moves the pointer only within a focused
// window and the fixture's window is hidden, so the button events go to this small visible one;
// it has no context and leaves the fixture's current.
class Pointer {
public:
    Pointer() {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        window = glfwCreateWindow(400, 300, "pointer", nullptr, nullptr);
        glfwDefaultWindowHints();
    }
    ~Pointer() {
        if (window)
            glfwDestroyWindow(window);
    }
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    GLFWwindow* get() const { return window; }

    // Puts the pointer at (x, y) (whole screen units inside the window) and reports whether
    // GLFW reads it back there.
    bool moveTo(double x, double y) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            glfwFocusWindow(window);
            glfwSetCursorPos(window, x, y);
            double readX = -1;
            double readY = -1;
            glfwGetCursorPos(window, &readX, &readY);
            if (readX == x && readY == y)
                return true;
        }
        return false;
    }

private:
    GLFWwindow* window = nullptr;
};

// A button step puts the real pointer where the button goes down or up; the handler has to read
// the position itself. Cursor steps report a position, as GLFW does, inside the window or not.
void play(Pointer& pointer, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.button < 0) {
            onCursorPos(pointer.get(), step.x, step.y);
        } else {
            ASSERT_TRUE(pointer.moveTo(step.x, step.y)) << step.x << ", " << step.y;
            onMouseButton(pointer.get(), step.button, step.action, 0);
        }
    }
}

TEST_F(InputTest, DragsTurnAndDollyTheScene) {
    constexpr int L = GLFW_MOUSE_BUTTON_LEFT;
    constexpr int R = GLFW_MOUSE_BUTTON_RIGHT;
    const DragCase cases[] = {
        {"left drag 90 right", {{L, GLFW_PRESS, 100, 100}, {-1, 0, 190, 100}}, 0, 90, 5},
        {"left drag in steps",
         {{L, GLFW_PRESS, 0, 0}, {-1, 0, 30, 10}, {-1, 0, 90, -5}},
         -5,
         90,
         5},
        {"right step 10 down", {{R, GLFW_PRESS, 50, 50}, {-1, 0, 50, 60}}, 0, 0, 3},
        {"right drag up", {{R, GLFW_PRESS, 50, 50}, {-1, 0, 80, 40}}, 0, 0, 7},
        {"both buttons",
         {{L, GLFW_PRESS, 0, 0}, {R, GLFW_PRESS, 0, 0}, {-1, 0, 20, 30}},
         30,
         20,
         5},
        {"no button", {{-1, 0, 500, 500}}, 0, 0, 5},
        {"after release",
         {{L, GLFW_PRESS, 0, 0}, {L, GLFW_RELEASE, 0, 0}, {-1, 0, 40, 40}},
         0,
         0,
         5},
        {"right drag past the eye", {{R, GLFW_PRESS, 0, 0}, {-1, 0, 0, 50}}, 0, 0, -5},
        // The pointer wandered with no button held; the drag starts where the button went down.
        {"press after free motion",
         {{-1, 0, 300, 250}, {L, GLFW_PRESS, 300, 250}, {-1, 0, 310, 245}},
         -5,
         10,
         5},
        {"right press after free motion",
         {{-1, 0, 120, 200}, {R, GLFW_PRESS, 120, 200}, {-1, 0, 100, 210}},
         0,
         0,
         3},
        {"second drag starts afresh",
         {{L, GLFW_PRESS, 10, 10},
          {-1, 0, 30, 10},
          {L, GLFW_RELEASE, 30, 10},
          {-1, 0, 200, 150},
          {L, GLFW_PRESS, 200, 150},
          {-1, 0, 190, 150}},
         0,
         10,
         5},
    };
    Pointer pointer;
    ASSERT_NE(pointer.get(), nullptr);
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        initAppState();
        appState.window = AppEnvironment::window()->get();
        play(pointer, c.steps);
        EXPECT_FLOAT_EQ(appState.modelAngleX, c.angleX);
        EXPECT_FLOAT_EQ(appState.modelAngleY, c.angleY);
        EXPECT_FLOAT_EQ(appState.viewDistance, c.distance);
    }
}

TEST_F(InputTest, DollyUsesTheSinglePrecisionFactor) {
    // 0.2f widened is 0.20000000298023224: three units down from 5 gives 5 - 0.6000000089...
    appState.rightButtonDown = true;
    appState.cursorY = 0;
    onCursorPos(appState.window, 0, 3);
    EXPECT_EQ(appState.viewDistance, static_cast<float>(5.0 - 3.0 * static_cast<double>(0.2f)));
    EXPECT_EQ(appState.cursorY, 3.0);
}

TEST_F(InputTest, MotionWithoutButtonKeepsTheCursor) {
    appState.cursorX = 7;
    appState.cursorY = 9;
    onCursorPos(appState.window, 100, 200);
    EXPECT_EQ(appState.cursorX, 7.0);
    EXPECT_EQ(appState.cursorY, 9.0);
}

TEST_F(InputTest, ButtonsAreTrackedByNumber) {
    const struct {
        int button;
        bool* flag;
    } buttons[] = {{GLFW_MOUSE_BUTTON_LEFT, &appState.leftButtonDown},
                   {GLFW_MOUSE_BUTTON_RIGHT, &appState.rightButtonDown},
                   {GLFW_MOUSE_BUTTON_MIDDLE, &appState.middleButtonDown}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        onMouseButton(appState.window, b.button, GLFW_PRESS, 0);
        EXPECT_TRUE(*b.flag);
        onMouseButton(appState.window, b.button, GLFW_RELEASE, 0);
        EXPECT_FALSE(*b.flag);
    }
    onMouseButton(appState.window, 4, GLFW_PRESS, 0);
    EXPECT_FALSE(appState.leftButtonDown || appState.rightButtonDown || appState.middleButtonDown);
}

TEST_F(InputTest, LeavesKeyStepsFromTenBackToTwo) {
    const int expected[] = {4, 5, 6, 7, 8, 9, 10, 2, 3};
    for (int leaves : expected) {
        onKey(appState.window, GLFW_KEY_N, 0, GLFW_PRESS, 0);
        EXPECT_EQ(appState.leafCount, leaves);
        EXPECT_EQ(flatKnot.getLeavesCount(), leaves);
        EXPECT_EQ(smoothKnot.getLeavesCount(), leaves);
    }
}

TEST_F(InputTest, RepeatsReleasesAndOtherKeysDoNothing) {
    const AppState before = appState;
    for (int key : {GLFW_KEY_N, GLFW_KEY_T, GLFW_KEY_D, GLFW_KEY_SPACE, GLFW_KEY_ESCAPE}) {
        SCOPED_TRACE(key);
        onKey(appState.window, key, 0, GLFW_REPEAT, 0);
        onKey(appState.window, key, 0, GLFW_RELEASE, 0);
    }
    onKey(appState.window, GLFW_KEY_A, 0, GLFW_PRESS, 0);
    EXPECT_EQ(appState.leafCount, before.leafCount);
    EXPECT_EQ(appState.showTorus, before.showTorus);
    EXPECT_EQ(appState.fillMode, before.fillMode);
    EXPECT_EQ(appState.smoothKnotBuffers.vertexBuffer, before.smoothKnotBuffers.vertexBuffer);
    EXPECT_FALSE(glfwWindowShouldClose(appState.window));
    EXPECT_EQ(smoothKnot.getLeavesCount(), 3);
}

TEST_F(InputTest, SpaceTurnsKnotsInsideOutAndBack) {
    const std::vector<float> original(smoothKnot.getInterleavedVertices(),
                                      smoothKnot.getInterleavedVertices() +
                                          smoothKnot.getInterleavedVertexSize() / 4);
    onKey(appState.window, GLFW_KEY_SPACE, 0, GLFW_PRESS, 0);
    const float* turned = smoothKnot.getInterleavedVertices();
    EXPECT_EQ(turned[3], -original[3]); // first normal negated
    EXPECT_EQ(turned[0], original[0]);  // positions kept
    onKey(appState.window, GLFW_KEY_SPACE, 0, GLFW_PRESS, 0);
    EXPECT_EQ(
        std::memcmp(smoothKnot.getInterleavedVertices(), original.data(), original.size() * 4), 0);
}

TEST_F(InputTest, TorusKeyToggles) {
    onKey(appState.window, GLFW_KEY_T, 0, GLFW_PRESS, 0);
    EXPECT_FALSE(appState.showTorus);
    onKey(appState.window, GLFW_KEY_T, 0, GLFW_PRESS, 0);
    EXPECT_TRUE(appState.showTorus);
}

} // namespace
