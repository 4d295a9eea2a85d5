/*
 * Pins the exact wording StartupFailure produces when there is no window system, no usable context
 * or no entry points. A single table pairs the result of each call with the full line expected,
 * and one loop compares them. Several rows pass empty strings or an empty offer, to fix how the
 * sentence changes when a detail is unknown.
 */
#include <trefoilknots/app/StartupFailure.h>

#include <gtest/gtest.h>

#include <string>

using namespace trefoil;

namespace {

// Each line names what was missing and, where a context could be made, what the driver offers;
// the window library's words only where they are all there is.
TEST(StartupFailureTest, EachLineSaysWhatWasMissingAndWhatTheDriverOffers) {
    // The first string follows "OpenGL" in the message and the second follows "on", giving "OpenGL
    // 3.0 Mesa 22.3.6 on llvmpipe (LLVM 15.0.6, 256 bits)".
    const StartupFailure::DriverOffer old{"3.0 Mesa 22.3.6", "llvmpipe (LLVM 15.0.6, 256 bits)"};
    // With an empty second string the "on" part disappears and the line ends at "OpenGL 1.1.0".
    const StartupFailure::DriverOffer unnamed{"1.1.0", ""};
    const struct {
        // Holds the result by value, filled in while the table is initialised, so it lives through
        // the loop.
        std::string got;
        const char* want;
    } cases[] = {
        {StartupFailure::noWindowSystem("X11: Failed to open display :9"),
         "[ERROR] Failed to create GLFW window: no window system could be reached (X11: Failed "
         "to open display :9)"},
        {StartupFailure::noWindowSystem(""),
         "[ERROR] Failed to create GLFW window: no window system could be reached"},
        {StartupFailure::noContext(old, "GLX: Failed to create context: GLXBadFBConfig"),
         "[ERROR] Failed to create GLFW window: this program needs OpenGL 3.3 (core profile); "
         "the driver offers OpenGL 3.0 Mesa 22.3.6 on llvmpipe (LLVM 15.0.6, 256 bits)"},
        {StartupFailure::noContext(unnamed, ""),
         "[ERROR] Failed to create GLFW window: this program needs OpenGL 3.3 (core profile); "
         "the driver offers OpenGL 1.1.0"},
        {StartupFailure::noContext({}, "WGL: The driver does not appear to support OpenGL"),
         "[ERROR] Failed to create GLFW window: this program needs OpenGL 3.3 (core profile), "
         "and the driver makes no OpenGL context at all (WGL: The driver does not appear to "
         "support OpenGL)"},
        {StartupFailure::noEntryPoints("3.2 Mesa 22.3.6"),
         "[ERROR] Failed to load OpenGL 3.3 entry points: this program needs OpenGL 3.3 (core "
         "profile); the driver offers OpenGL 3.2 Mesa 22.3.6"},
        {StartupFailure::noEntryPoints(""),
         "[ERROR] Failed to load OpenGL 3.3 entry points: this program needs OpenGL 3.3 (core "
         "profile); the driver offers an unknown version"},
    };
    for (const auto& c : cases) {
        // Since got is a std::string, this compares characters, not pointers, and covers the
        // "[ERROR]" prefix and the absence of a trailing newline.
        EXPECT_EQ(c.got, c.want);
    }
}

} // namespace
