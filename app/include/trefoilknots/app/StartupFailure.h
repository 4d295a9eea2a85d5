#pragma once

#include <string>

namespace trefoil {

// The one line the program writes when it cannot start: what could not be had (the window
// system, or an OpenGL 3.3 core-profile context) and what the driver offers instead, so that a
// user on a virtual machine, a remote desktop or a basic display driver learns why from the log
// (and, on Windows, from a message box: StartupNotice).
//
// Every line begins "[ERROR] Failed to create GLFW window" or "[ERROR] Failed to load OpenGL
// 3.3 entry points", the program's own words for the two failures, followed by ": " and the
// reason.
class StartupFailure {
public:
    // What an OpenGL context made without any version or profile request reports; empty
    // strings when none could be made.
    struct DriverOffer {
        std::string version;  // GL_VERSION, e.g. "3.0 Mesa 22.3.6"
        std::string renderer; // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    };

    // The window library could not start (no display, no window system); windowError is the
    // library's last error description, empty when it gave none.
    static std::string noWindowSystem(const std::string& windowError);
    // The window with its OpenGL 3.3 core context could not be made; offer is what the driver
    // gives without the request (see probeDriver), windowError the library's last description.
    static std::string noContext(const DriverOffer& offer, const std::string& windowError);
    // The context was made but reports an older version, or lacks 3.3's entry points; version
    // is its GL_VERSION text (may be empty).
    static std::string noEntryPoints(const std::string& version);

    // glGetString(name) of the current context (GL_VERSION, GL_RENDERER), found through the
    // window library's lookup, so that it works before the loader is set up and for a context
    // older than 3.3; empty without a current context or an answer.
    static std::string contextText(unsigned int name);

    // Asks the driver what it offers: a hidden window with GLFW's default hints (which asks for
    // no version or profile), its GL_VERSION and GL_RENDERER read, the window destroyed. Needs
    // an initialised GLFW and no current context; leaves none current and the default window
    // hints set. Errors it meets go to the window library's error callback like any other.
    static DriverOffer probeDriver();
};

} // namespace trefoil
