#pragma once

#include "tests/support/GlWindow.h"

#include <memory>

namespace trefoil {

// The program's scene made ready to draw in a 1500 x 500 window of its own, as start-up does,
// for the frame benchmarks. The window lives until the process ends.
class BenchScene {
public:
    // The first call opens the window, makes its context current and runs the start-up GL
    // steps (fixed state, scene shader, mesh upload, font, projection) with swap interval 0, so
    // that frames are not paced; later calls only report that first outcome. False when no
    // window could be had (a line on standard error says why).
    static bool prepare();
    // Closes the window (and the window library) before the program's globals are destroyed.
    static void release();

private:
    static std::unique_ptr<GlWindow> window;
};

} // namespace trefoil
