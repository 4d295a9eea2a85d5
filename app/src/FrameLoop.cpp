/*
 * Runs frames until the window is asked to close, testing before each one, then calls end() once.
 */
#include "FrameLoop.h"

#include <GLFW/glfw3.h>

namespace trefoil {

void runFrameLoop(GLFWwindow* window, void (*frame)(), void (*end)()) {
    while (!glfwWindowShouldClose(window)) {
        frame();
    }
    end();
}

} // namespace trefoil
