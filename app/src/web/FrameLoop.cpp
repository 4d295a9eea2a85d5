#include "../FrameLoop.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace trefoil {

namespace {

struct Loop {
    GLFWwindow* window = nullptr;
    void (*frame)() = nullptr;
    void (*end)() = nullptr;
};
Loop loop;

// The canvas's drawing buffer in device pixels, for the size the page gives it (its style
// keeps the window's shape), so that it is sharp on a high-density display. GLFW passes the
// change on as the desktop's framebuffer resize.
void fitCanvas() {
    double cssWidth = 0;
    double cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    int current[2] = {0, 0};
    glfwGetFramebufferSize(loop.window, &current[0], &current[1]);
    if (width > 0 && height > 0 && (width != current[0] || height != current[1])) {
        glfwSetWindowSize(loop.window, width, height);
    }
}

void step() {
    if (glfwWindowShouldClose(loop.window)) {
        emscripten_cancel_main_loop();
        loop.window = nullptr;
        loop.end();
        EM_ASM({
            if (Module["programEnded"]) {
                Module["programEnded"]();
            }
        });
        return;
    }
    // Before every frame rather than on the page's resize events: a change of the display's
    // density (a zoom, another monitor) changes the pixels without one.
    fitCanvas();
    loop.frame();
}

} // namespace

void runFrameLoop(GLFWwindow* window, void (*frame)(), void (*end)()) {
    loop = {window, frame, end};
    // At the display's rate; the call returns, and the page keeps calling.
    emscripten_set_main_loop(step, 0, EM_FALSE);
}

} // namespace trefoil
