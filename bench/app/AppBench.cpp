// Question: what does a whole frame of ours (scene, overlay text, frame rate, swap) cost next to
// an empty frame that only clears and swaps, in the same 1500 x 500 window under Xvfb?
// (BM_EmptyFrame vs BM_DrawFrame; the N key is measured in bench/geometry.)
#include "bench/app/BenchScene.h"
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
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchScene::release();
    return 0;
}
