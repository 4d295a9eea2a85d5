#pragma once

struct GLFWwindow;

namespace trefoil {

// Who runs the frames. The desktop program loops itself; in the browser the page owns the loop
// and calls back once a display frame (emscripten_set_main_loop), and the canvas follows the
// page's size. One implementation per platform (FrameLoop.cpp, web/FrameLoop.cpp).

// Calls frame() (which draws one frame and takes the window's events) until the window is to
// close, then end() once; nothing draws after that. On the desktop this returns after end();
// in the browser it returns at once and the page calls on, and after end() the page is told
// that the program has ended.
void runFrameLoop(GLFWwindow* window, void (*frame)(), void (*end)());

} // namespace trefoil
