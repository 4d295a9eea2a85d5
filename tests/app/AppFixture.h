#pragma once

#include "tests/support/GlWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace trefoil {

// One hidden 1500 x 500 core-profile window per test binary, prepared the way start-up prepares
// the program's window: fixed state, scene shader, meshes, built-in font, projection.
class AppEnvironment : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static GlWindow* window();
};

// Resets what tests change (state, meshes, GL modes) before each test.
class AppTest : public testing::Test {
protected:
    void SetUp() override;
};

// RGBA8 pixels of the last frame drawn (1500 x 500, bottom row first).
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // Counts pixels whose colour is not black inside [x0, x1) x [y0, y1) (window pixels, y up).
    int litCount(int x0, int y0, int x1, int y1) const;
    // Counts pixels whose colour differs from `other`'s inside [x0, x1) x [y0, y1).
    int differingCount(const Pixels& other, int x0, int y0, int x1, int y1) const;
    const unsigned char* at(int x, int y) const { return &rgba[(y * width + x) * 4]; }
};
Pixels readFrame();
// Draws one frame of the program (drawFrame) and reads it back.
Pixels drawnFrame();

// Captures what the code under test writes to standard output (the program's log).
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    std::string text(); // ends the capture on first call
private:
    int savedFd = -1;
    std::string path;
    bool done = false;
    std::string captured;
};

} // namespace trefoil
