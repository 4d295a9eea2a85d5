#pragma once

#include <string>

struct GLFWwindow;

// A real, hidden GLFW window with a current OpenGL context, for tests that draw and read back.
// Core: a 3.3 core-profile context with the glad loader filled in. Compatibility: a context
// with the fixed-function pipeline (no profile hint), for the meshes' legacy draws.
// The constructor initialises GLFW; the destructor destroys the window and terminates GLFW.
class GlWindow {
public:
    enum class Profile { Core, Compatibility };

    explicit GlWindow(int width = 1500, int height = 500, Profile profile = Profile::Core,
                      bool visible = false);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // When false no context exists and the GL entry points may be null: a fixture calls no GL
    // function, in its tests or in its teardown.
    bool ok() const { return window != nullptr; }
    GLFWwindow* get() const { return window; }
    // Why creation failed, for the test's failure message. Without an X server to talk to it
    // begins "no display: run the GL tests under xvfb-run".
    const std::string& error() const { return errorText; }

private:
    GLFWwindow* window = nullptr;
    std::string errorText;
};
