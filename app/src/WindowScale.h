#pragma once

struct GLFWwindow;

namespace trefoil {

// How much larger than usual the window's contents are drawn (the larger of the two axes; 1 on
// an ordinary display, 2 on a double-density one): GLFW's content scale on the desktop, the
// display's device pixel ratio in the browser, whose GLFW has no content scale and whose
// window is in device pixels. One implementation per platform.
float windowContentScale(GLFWwindow* window);

} // namespace trefoil
