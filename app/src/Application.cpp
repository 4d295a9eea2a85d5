#include <trefoilknots/app/Application.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/InfoOverlay.h>
#include <trefoilknots/app/Input.h>
#include <trefoilknots/app/ParameterPanel.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/app/TextureLoader.h>
#include <trefoilknots/text/BuiltInFont.h>

#include <GLFW/glfw3.h>
#include <glad/gl.h>

#include <cstdio>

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

const char* glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

void onGlfwError(int /*error*/, const char* description) {
    std::printf("[ERROR]: %s\n", description);
    std::fflush(stdout);
}

int runApplication(int argc, char** argv) {
    initAppState();
    // Decoding the grid image overlaps the window and context creation; the texture is still
    // made, and its outcome logged, at its own step below.
    startReadingPng(GRID_TEXTURE_FILE);

    glfwInit(); // a failure shows as the window creation failing below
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
        logLine("[ERROR] Failed to create GLFW window");
        glfwTerminate();
        return 1;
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
    const int glVersion = gladLoadGL(glfwGetProcAddress);
    if (glVersion == 0 || glVersion < GLAD_MAKE_VERSION(3, 3)) {
        logLine("[ERROR] Failed to load OpenGL 3.3 entry points");
        glfwTerminate();
        return 1;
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
    glfwSetErrorCallback(onGlfwError);

    appState.gridTexture = createTextureFromPng(GRID_TEXTURE_FILE, true);
    if (appState.gridTexture != 0) {
        std::printf("Loaded a texture: ID=%u\n", appState.gridTexture);
        std::fflush(stdout);
    } else {
        logLine("[ERROR] Failed to load a texture");
    }

    applySceneProjection();
    glfwSwapInterval(1);

    while (!glfwWindowShouldClose(appState.window)) {
        drawFrame();
        glfwPollEvents();
    }

    parameterPanel.shutdown();
    glfwTerminate();
    forgetGlEntryPoints();
    logLine("Terminate program");
    return 0;
}

} // namespace trefoil
