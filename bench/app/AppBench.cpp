// Questions these answer, in one hidden 1500 x 500 window under Xvfb:
//  1. What does a whole frame of ours (scene, overlay text, frame rate, swap) cost next to an
//     empty frame that only clears and swaps? (BM_EmptyFrame vs BM_DrawFrame)
//  2. What does the N key cost, both knot rebuilds plus the upload of all meshes, next to the
//     two rebuilds alone? (BM_RebuildKnots vs BM_LeavesKeyPath)
#include "app/AppState.h"
#include "app/InfoOverlay.h"
#include "app/Input.h"
#include "app/SceneRenderer.h"
#include "tests/support/GlWindow.h"
#include "text/BuiltInFont.h"

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <glad/gl.h>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<GlWindow> window;

bool prepare() {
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

void BM_EmptyFrame(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("no GL window");
        return;
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glfwSwapBuffers(appState.window);
    }
    glFinish();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DrawFrame(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("no GL window");
        return;
    }
    for (auto _ : state) {
        drawFrame();
    }
    glFinish();
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RebuildKnots(benchmark::State& state) {
    int leaves = 3;
    for (auto _ : state) {
        leaves = leaves == 3 ? 4 : 3;
        flatKnot.setLeavesCount(leaves);
        smoothKnot.setLeavesCount(leaves);
        benchmark::DoNotOptimize(smoothKnot.getInterleavedVertices());
    }
}
BENCHMARK(BM_RebuildKnots)->Unit(benchmark::kMicrosecond);

void BM_LeavesKeyPath(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("no GL window");
        return;
    }
    for (auto _ : state) {
        onKey(appState.window, GLFW_KEY_N, 0, GLFW_PRESS, 0);
        glFinish(); // the upload is only done once the driver has taken the data
    }
}
BENCHMARK(BM_LeavesKeyPath)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.reset();
    return 0;
}
