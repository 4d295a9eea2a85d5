/*
 * Takes the larger of GLFW's two axis scales: 1.25 and 1.5 give 1.5.
 */
#include "WindowScale.h"

#include <GLFW/glfw3.h>

#include <algorithm>

namespace trefoil {

float windowContentScale(GLFWwindow* window) {
    float x = 1.0f;
    float y = 1.0f;
    glfwGetWindowContentScale(window, &x, &y);
    return std::max(x, y);
}

} // namespace trefoil
