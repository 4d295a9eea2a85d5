#pragma once

struct GLFWwindow;

namespace trefoil {

// GLFW callbacks that turn keys and mouse drags into changes of appState. They run on the main
// thread inside glfwPollEvents with the context current; their effect shows in the next frame.

// Acts on GLFW_PRESS only (repeats and releases are ignored):
//   Esc   release the scene's GL objects, then ask the window to close;
//   Space turn both knots inside out and upload again;
//   D     cycle fill (depth test and culling on), lines, points (both off);
//   N     step the leaves count 3, 4, ..., 10, 2, ... on both knots and upload again;
//   T     show or hide the torus;
//   P     show or hide the parameter panel;
//   F12   write the next frame's picture, without the panel, to knots-NNN.png.
// While the panel is shown and one of its text fields has the keyboard, keys go to the field.
void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);

// Records the cursor position on every button event and tracks which buttons are held. A press
// over the shown parameter panel belongs to the panel and leaves the scene alone.
void onMouseButton(GLFWwindow* window, int button, int action, int mods);

// Left drag turns the scene one degree per screen unit; right drag moves it 0.2 units nearer per
// unit dragged down. Motion without a button held changes nothing.
void onCursorPos(GLFWwindow* window, double x, double y);

// The mouse wheel moves the scene WHEEL_STEP units nearer per notch turned away from the user,
// farther per notch towards; over the shown panel the wheel scrolls the panel instead.
constexpr double WHEEL_STEP = 0.5;
void onScroll(GLFWwindow* window, double xOffset, double yOffset);

} // namespace trefoil
