#include <trefoilknots/app/Application.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/FileDrop.h>
#include <trefoilknots/app/Frame.h>
#include <trefoilknots/app/Input.h>
#include <trefoilknots/app/ParameterPanel.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/app/StartupFailure.h>
#include <trefoilknots/app/TextureLoader.h>
#include <trefoilknots/files/ProgramFile.h>
#include <trefoilknots/gl/GlDialect.h>
#include <trefoilknots/text/BuiltInFont.h>

#include "FrameLoop.h"
#include "PageAddress.h"
#include "StartupNotice.h"

#include <GLFW/glfw3.h>
#include <glad/gl.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace trefoil {

namespace {

constexpr int WINDOW_WIDTH = 1500;
constexpr int WINDOW_HEIGHT = 500;
constexpr char GRID_TEXTURE_FILE[] = "grid4096x512.png";

void logLine(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// glfwTerminate unloads the driver, so the loader's entry points dangle afterwards. The font's
// destructor runs later, among the static objects, and skips deletes whose entry point is null.
void forgetGlEntryPoints() {
    glad_glDeleteTextures = nullptr;
    glad_glDeleteBuffers = nullptr;
    glad_glDeleteVertexArrays = nullptr;
    glad_glDeleteProgram = nullptr;
}

// The grid image of the working directory, as ever, when it has anything under that name.
// Only without one does an installed program, run from elsewhere, read the copy installed with
// it: INSTALLED_GRID_FOLDER, relative to the executable's own folder, so that a moved prefix
// still finds it. In the build tree there is no such folder, so nothing changes there.
std::string gridTextureFile() {
    std::error_code error;
    if (std::filesystem::symlink_status(GRID_TEXTURE_FILE, error).type() !=
        std::filesystem::file_type::not_found) {
        return GRID_TEXTURE_FILE;
    }
    const std::filesystem::path program = ProgramFile::path();
    if (program.empty()) {
        return GRID_TEXTURE_FILE;
    }
    const std::filesystem::path installed =
        program.parent_path() / INSTALLED_GRID_FOLDER / GRID_TEXTURE_FILE;
    // UTF-8, as every file name our code passes on.
    const std::u8string name = installed.u8string();
    return std::filesystem::exists(installed, error) ? std::string(name.begin(), name.end())
                                                     : GRID_TEXTURE_FILE;
}

// The window library's last error description, for the line that says why start-up failed.
std::string lastWindowError;

// Start-up cannot go on: the reason in the log and, where a console would close before it is
// read, in front of the user.
int startFailed(const std::string& line) {
    logLine(line.c_str());
    constexpr char prefix[] = "[ERROR] ";
    const std::string reason = line.rfind(prefix, 0) == 0 ? line.substr(sizeof prefix - 1) : line;
    StartupNotice::show(reason + "\n\nSee \"When the window does not open\" in README.txt.");
    glfwTerminate();
    return 1;
}

const char* glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void drawFrameAndTakeEvents() {
    drawFrame();
    glfwPollEvents();
    followInPageAddress();
}

void shutDown() {
    parameterPanel.shutdown();
    glfwTerminate();
    forgetGlEntryPoints();
    logLine("Terminate program");
}

} // namespace

void onGlfwError(int /*error*/, const char* description) {
    std::printf("[ERROR]: %s\n", description);
    std::fflush(stdout);
    lastWindowError = description ? description : "";
}

int runApplication(int argc, char** argv) {
    initAppState();
    const std::string gridFile = gridTextureFile();
    // Decoding the grid image overlaps the window and context creation; the texture is still
    // made, and its outcome logged, at its own step below.
    startReadingPng(gridFile.c_str());

    // Before anything of the library runs, so that the reason of any failure reaches the log;
    // a normal start reports nothing through it.
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) {
        return startFailed(StartupFailure::noWindowSystem(lastWindowError));
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
#ifdef __APPLE__
    // macOS makes a core profile only when it is asked to drop what 3.0 deprecated as well.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
#endif

    const char* title = argc > 0 && argv[0] ? argv[0] : "";
    appState.window = glfwCreateWindow(WINDOW_WIDTH, WINDOW_HEIGHT, title, nullptr, nullptr);
    if (!appState.window) {
        const std::string windowError = lastWindowError;
        return startFailed(StartupFailure::noContext(StartupFailure::probeDriver(), windowError));
    }

    int windowWidth = 0;
    int windowHeight = 0;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    glfwGetWindowSize(appState.window, &windowWidth, &windowHeight);
    glfwGetFramebufferSize(appState.window, &framebufferWidth, &framebufferHeight);
    std::printf("GLFW window is created: %dx%d (Framebuffer: %dx%d)\n", windowWidth, windowHeight,
                framebufferWidth, framebufferHeight);
    std::fflush(stdout);

    glfwMakeContextCurrent(appState.window);
    // Without the entry points every GL call below would jump through a null pointer.
    if (!gl::loadEntryPoints(glfwGetProcAddress)) {
        return startFailed(StartupFailure::noEntryPoints(StartupFailure::contextText(GL_VERSION)));
    }
    std::printf("OpenGL Version: %s\n", glText(GL_VERSION));
    std::fflush(stdout);
    std::printf("GLSL Version: %s\n", glText(GL_SHADING_LANGUAGE_VERSION));
    std::fflush(stdout);

    setupGlState();
    buildSceneShader();
    uploadMeshes();
    infoFont.loadFont(fntCourier20, bitmapCourier20);

    glfwSetFramebufferSizeCallback(appState.window, onFramebufferSize);
    glfwSetKeyCallback(appState.window, onKey);
    glfwSetMouseButtonCallback(appState.window, onMouseButton);
    glfwSetCursorPosCallback(appState.window, onCursorPos);
    glfwSetDropCallback(appState.window, onDrop);
    glfwSetScrollCallback(appState.window, onScroll);

    appState.gridTexture = createTextureFromPng(gridFile.c_str(), true);
    if (appState.gridTexture != 0) {
        std::printf("Loaded a texture: ID=%u\n", appState.gridTexture);
        std::fflush(stdout);
    } else {
        logLine("[ERROR] Failed to load a texture");
    }

    applySceneProjection();
    glfwSwapInterval(1);
    // After every start-up line, which an address's lesson leaves as they are.
    startFromPageAddress();

    runFrameLoop(appState.window, drawFrameAndTakeEvents, shutDown);
    return 0;
}

} // namespace trefoil
