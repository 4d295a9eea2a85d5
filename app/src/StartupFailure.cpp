/*
 * Words the messages for a start that failed for want of a window system, an OpenGL 3.3 context or
 * its entry points, and finds out what the driver offers instead. probeDriver makes a hidden
 * throwaway window and reads the driver's strings from its context; noContext turns that offer
 * into text. An empty version stands for no context at all.
 */
#include <trefoilknots/app/StartupFailure.h>

#include <GLFW/glfw3.h>
#include <glad/gl.h>

namespace trefoil {

namespace {

constexpr char NO_WINDOW[] = "[ERROR] Failed to create GLFW window: ";
constexpr char NEEDED[] = "this program needs OpenGL 3.3 (core profile)";

// The library's own words in brackets, when it said anything.
std::string because(const std::string& windowError) {
    return windowError.empty() ? std::string() : " (" + windowError + ")";
}

std::string offered(const StartupFailure::DriverOffer& offer) {
    std::string text = "OpenGL " + offer.version;
    if (!offer.renderer.empty()) {
        text += " on " + offer.renderer;
    }
    return text;
}

} // namespace

std::string StartupFailure::noWindowSystem(const std::string& windowError) {
    return NO_WINDOW + std::string("no window system could be reached") + because(windowError);
}

// The window library's error is added only when there is no version to name; otherwise the
// driver's offer is the explanation.
std::string StartupFailure::noContext(const DriverOffer& offer, const std::string& windowError) {
    if (offer.version.empty()) {
        return NO_WINDOW + std::string(NEEDED) + ", and the driver makes no OpenGL context at all" +
               because(windowError);
    }
    return NO_WINDOW + std::string(NEEDED) + "; the driver offers " + offered(offer);
}

std::string StartupFailure::noEntryPoints(const std::string& version) {
    return std::string("[ERROR] Failed to load OpenGL 3.3 entry points: ") + NEEDED +
           "; the driver offers " + (version.empty() ? "an unknown version" : "OpenGL " + version);
}

// Needs a current context. Gives an empty string when the function or the value cannot be had.
std::string StartupFailure::contextText(unsigned int name) {
    // Looked up here rather than through the loader, which is not set up for an old context.
    const auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(glfwGetProcAddress("glGetString"));
    const GLubyte* value = getString ? getString(name) : nullptr;
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
}

StartupFailure::DriverOffer StartupFailure::probeDriver() {
    // The default hints demand no particular version or profile, so a driver too old for 3.3 can
    // still make a context and name itself.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* const window = glfwCreateWindow(64, 64, "", nullptr, nullptr);
    // Reset again so that a window made later does not inherit the hidden one's visibility hint.
    glfwDefaultWindowHints();
    if (!window) {
        return {};
    }
    glfwMakeContextCurrent(window);
    // Only glGetString, which every version has: the loader is not set up for an old context.
    const auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(glfwGetProcAddress("glGetString"));
    const auto text = [getString](GLenum name) {
        const GLubyte* value = getString ? getString(name) : nullptr;
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    // Copied into strings while the context lives, since GL owns the text.
    DriverOffer offer{text(GL_VERSION), text(GL_RENDERER)};
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(window);
    return offer;
}

} // namespace trefoil
