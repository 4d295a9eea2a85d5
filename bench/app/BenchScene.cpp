#include "bench/app/BenchScene.h"

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/text/BuiltInFont.h>

#include <GLFW/glfw3.h>
#include <glad/gl.h>

#include <cstdio>

namespace trefoil {

// Made once per process: a repetition that found no window while another found one would leave
// the benchmark library with runs of unequal iteration counts.
std::unique_ptr<GlWindow> BenchScene::window;

bool BenchScene::prepare() {
    if (window) {
        return window->ok();
    }
    window = std::make_unique<GlWindow>(1500, 500, GlWindow::Profile::Core, true);
    if (!window->ok()) {
        std::fprintf(stderr, "no window: %s\n", window->error().c_str());
        return false;
    }
    appState.window = window->get();
    glfwSwapInterval(0);
    setupGlState();
    buildSceneShader();
    uploadMeshes();
    infoFont.loadFont(fntCourier20, bitmapCourier20);
    applySceneProjection();
    return true;
}

void BenchScene::release() {
    window.reset();
}

} // namespace trefoil
