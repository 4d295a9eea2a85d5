#include <trefoilknots/app/Input.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/ParameterPanel.h>
#include <trefoilknots/app/SceneActions.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/app/Screenshot.h>

#include <GLFW/glfw3.h>

namespace trefoil {

namespace {

// Distance change per screen unit of right drag. Taken as the float 0.2 widened to double, so
// that the distance moves by exactly the same amount as it always has.
constexpr double DOLLY_FACTOR = static_cast<double>(0.2f);

} // namespace

void onKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    if (action != GLFW_PRESS || parameterPanel.wantsKeyboard()) {
        return;
    }
    switch (key) {
    case GLFW_KEY_ESCAPE:
        // Released first, so that no frame is drawn with deleted buffers: the loop ends after
        // this poll.
        releaseGlObjects();
        glfwSetWindowShouldClose(window, GLFW_TRUE);
        break;
    case GLFW_KEY_SPACE:
        turnKnotsInsideOut();
        break;
    case GLFW_KEY_D:
        cycleFillMode();
        break;
    case GLFW_KEY_N:
        stepLeaves();
        break;
    case GLFW_KEY_T:
        toggleTorus();
        break;
    case GLFW_KEY_P:
        parameterPanel.toggle();
        break;
    case GLFW_KEY_F12:
        requestScreenshot();
        break;
    default:
        break;
    }
}

void onMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    // A release always counts, so that a drag begun in the scene ends wherever the pointer is.
    if (action == GLFW_PRESS && parameterPanel.wantsMouse()) {
        return;
    }
    AppState& s = appState;
    glfwGetCursorPos(window, &s.cursorX, &s.cursorY);
    bool* held = nullptr;
    switch (button) {
    case GLFW_MOUSE_BUTTON_LEFT:
        held = &s.leftButtonDown;
        break;
    case GLFW_MOUSE_BUTTON_RIGHT:
        held = &s.rightButtonDown;
        break;
    case GLFW_MOUSE_BUTTON_MIDDLE:
        held = &s.middleButtonDown;
        break;
    default:
        return;
    }
    if (action == GLFW_PRESS) {
        *held = true;
    } else if (action == GLFW_RELEASE) {
        *held = false;
    }
}

void onCursorPos(GLFWwindow* /*window*/, double x, double y) {
    AppState& s = appState;
    if (s.leftButtonDown) {
        s.modelAngleY = static_cast<float>(s.modelAngleY + (x - s.cursorX));
        s.cursorX = x;
        s.modelAngleX = static_cast<float>(s.modelAngleX + (y - s.cursorY));
        s.cursorY = y;
    }
    // With both buttons held the left drag has already moved cursorY, so the distance stays.
    if (s.rightButtonDown) {
        s.viewDistance = static_cast<float>(s.viewDistance - (y - s.cursorY) * DOLLY_FACTOR);
        s.cursorY = y;
    }
}

void onScroll(GLFWwindow* /*window*/, double /*xOffset*/, double yOffset) {
    if (parameterPanel.wantsMouse()) {
        return;
    }
    AppState& s = appState;
    s.viewDistance = static_cast<float>(s.viewDistance - yOffset * WHEEL_STEP);
}

} // namespace trefoil
