#include "tests/support/GlWindow.h"

#include <GLFW/glfw3.h>
#include <glad/gl.h>

namespace {
std::string lastGlfwError;
void rememberError(int, const char* description) {
    lastGlfwError = description;
}
} // namespace

GlWindow::GlWindow(int width, int height, Profile profile, bool visible) {
    glfwSetErrorCallback(rememberError);
    if (!glfwInit()) {
        // On this platform the library starts only when it reaches an X server.
        errorText = "no display: run the GL tests under xvfb-run (glfwInit: " + lastGlfwError + ")";
        return;
    }
    glfwDefaultWindowHints();
    if (profile == Profile::Core) {
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    }
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    window = glfwCreateWindow(width, height, "test", nullptr, nullptr);
    if (!window) {
        errorText = "glfwCreateWindow failed: " + lastGlfwError;
        glfwTerminate();
        return;
    }
    glfwMakeContextCurrent(window);
    if (profile == Profile::Core && gladLoadGL(glfwGetProcAddress) == 0) {
        errorText = "gladLoadGL failed";
        glfwDestroyWindow(window);
        window = nullptr;
        glfwTerminate();
    }
}

GlWindow::~GlWindow() {
    if (window) {
        glfwDestroyWindow(window);
        glfwTerminate();
        // The driver is unloaded now; static objects destroyed later (the program's font) skip
        // GL deletes whose entry point is null instead of calling into unmapped code.
        glad_glDeleteTextures = nullptr;
        glad_glDeleteBuffers = nullptr;
        glad_glDeleteVertexArrays = nullptr;
        glad_glDeleteProgram = nullptr;
    }
    glfwSetErrorCallback(nullptr);
}
