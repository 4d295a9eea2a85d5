// Question: what does a whole frame of ours (scene, overlay text, frame rate, swap) cost next to
// an empty frame that only clears and swaps, in the same 1500 x 500 window under Xvfb?
// (BM_EmptyFrame vs BM_DrawFrame; the N key is measured in bench/geometry.)
#include "bench/app/BenchScene.h"
#include "bench/app/FullRunTime.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Frame.h>
#include <trefoilknots/app/InfoOverlay.h>
#include <trefoilknots/app/SceneRenderer.h>

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <glad/gl.h>

using namespace trefoil;

namespace {

void BM_EmptyFrame(benchmark::State& state) {
    if (!BenchScene::prepare()) {
        state.SkipWithError("no GL window");
        return;
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glfwSwapBuffers(appState.window);
    }
    glFinish();
}

void BM_DrawFrame(benchmark::State& state) {
    if (!BenchScene::prepare()) {
        state.SkipWithError("no GL window");
        return;
    }
    for (auto _ : state) {
        drawFrame();
    }
    glFinish();
}

} // namespace

int main(int argc, char** argv) {
    const FullRunTime fullRun(argc, argv);
    benchmark::Initialize(&argc, argv);
    fullRun.minTime(benchmark::RegisterBenchmark("BM_EmptyFrame", BM_EmptyFrame), 2.0)
        ->Unit(benchmark::kMillisecond);
    fullRun.minTime(benchmark::RegisterBenchmark("BM_DrawFrame", BM_DrawFrame), 2.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchScene::release();
    return 0;
}
