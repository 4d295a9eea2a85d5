#include <trefoilknots/app/Frame.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/InfoOverlay.h>
#include <trefoilknots/app/Notice.h>
#include <trefoilknots/app/ParameterPanel.h>
#include <trefoilknots/app/SceneActions.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/app/Screenshot.h>

#include <GLFW/glfw3.h>

#include <cstdio>

namespace trefoil {

void drawFrame() {
    // The panel's changes are uploaded before anything of this frame draws, so the frame draws
    // meshes whose counts and buffers agree.
    uploadChanges(parameterPanel.update());
    drawScene();
    drawInfoText();
    takeRequestedScreenshot();
    drawNotice();
    parameterPanel.render();
    glfwSwapBuffers(appState.window);
}

void onFramebufferSize(GLFWwindow* /*window*/, int /*width*/, int /*height*/) {
    // The sizes given here may already be stale; applySceneProjection reads both afresh.
    applySceneProjection();
    const AppState& s = appState;
    std::printf("Framebuffer resized: %dx%d (Window: %dx%d)\n", s.framebufferWidth,
                s.framebufferHeight, s.windowWidth, s.windowHeight);
    std::fflush(stdout);
}

} // namespace trefoil
