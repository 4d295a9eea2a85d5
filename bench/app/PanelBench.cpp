// Question: what does a frame cost while the smooth knot's sectors slider is dragged across its
// whole range (18 to 720) with 64 sides, each frame taking the next value and so rebuilding and
// uploading that knot, next to a steady frame with the panel shown at the range's two ends?
// (BM_SectorsDrag vs BM_SteadyShownFrame/18 and /720, all in one 1500 x 500 window under Xvfb.)
#include "bench/app/BenchScene.h"
#include "bench/app/FullRunTime.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Frame.h>
#include <trefoilknots/app/PanelSettings.h>
#include <trefoilknots/app/ParameterPanel.h>
#include <trefoilknots/app/SceneActions.h>
#include <trefoilknots/app/SceneRenderer.h>

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <glad/gl.h>

using namespace trefoil;

namespace {

// The scene with the panel shown, once per process.
bool prepare() {
    static const bool ready = [] {
        if (!BenchScene::prepare()) {
            return false;
        }
        parameterPanel.toggle();
        return true;
    }();
    return ready;
}

// What a slider change does before the frame draws: the apply step and the upload.
void setSmoothKnot(int sectors, int sides) {
    PanelSettings settings = PanelSettings::capture(flatKnot, smoothKnot, torus, appState);
    settings.smoothKnot.sectors = sectors;
    settings.smoothKnot.sides = sides;
    uploadChanges(settings.applyTo(flatKnot, smoothKnot, torus, appState));
}

void BM_SteadyShownFrame(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("no GL window");
        return;
    }
    setSmoothKnot(static_cast<int>(state.range(0)), KNOT_SIDES_RANGE.max);
    for (auto _ : state) {
        drawFrame();
    }
    glFinish();
}

void BM_SectorsDrag(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("no GL window");
        return;
    }
    int sectors = KNOT_SECTORS_RANGE.min;
    for (auto _ : state) {
        setSmoothKnot(sectors, KNOT_SIDES_RANGE.max);
        drawFrame();
        sectors = sectors == KNOT_SECTORS_RANGE.max ? KNOT_SECTORS_RANGE.min : sectors + 1;
    }
    glFinish();
}

} // namespace

int main(int argc, char** argv) {
    const FullRunTime fullRun(argc, argv);
    benchmark::Initialize(&argc, argv);
    fullRun.minTime(benchmark::RegisterBenchmark("BM_SteadyShownFrame", BM_SteadyShownFrame), 2.0)
        ->Arg(KNOT_SECTORS_RANGE.min)
        ->Arg(KNOT_SECTORS_RANGE.max)
        ->Unit(benchmark::kMillisecond);
    // Longer: one pass over the range is 703 frames.
    fullRun.minTime(benchmark::RegisterBenchmark("BM_SectorsDrag", BM_SectorsDrag), 4.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    parameterPanel.shutdown();
    BenchScene::release();
    return 0;
}
