#pragma once

namespace trefoil {

// The whole program run: start-up, the frame loop and shutdown. The first argument string, as
// received, becomes the window title. Returns the process exit status: 0 after a normal run,
// 1 when no window or no OpenGL 3.3 entry points could be had.
int runApplication(int argc, char** argv);

// GLFW error callback: "[ERROR]: " and the description; the code is not printed.
void onGlfwError(int error, const char* description);

} // namespace trefoil
