// Question: what does a frame cost with every tube view on (path, rings, normals, seam and
// wireframe over each place's knot and torus) while the smooth knot has 720 sectors and 64
// sides, next to the same frame with every view off, and which view costs most? (BM_Frame/31
// vs BM_Frame/0, and each view alone: 1 path, 2 rings, 4 normals, 8 seam, 16 wireframe; one
// 1500 x 500 window under Xvfb.) The views are the program's own, turned on as the panel turns
// them on and drawn by its frame; each frame ends with glFinish in both cases, so that the
// lines' cost is paid inside the frame that drew them.
#include "bench/app/BenchScene.h"
#include "bench/app/FullRunTime.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Frame.h>
#include <trefoilknots/app/SceneActions.h>
#include <trefoilknots/app/SceneRenderer.h>

#include <benchmark/benchmark.h>
#include <glad/gl.h>

using namespace trefoil;

namespace {

bool prepare() {
    static const bool ready = [] {
        if (!BenchScene::prepare()) {
            return false;
        }
        appState.showTorus = true;
        smoothKnot.setSectorCount(720);
        smoothKnot.setSideCount(64);
        uploadMeshes(false, false, true);
        appState.views.path = true; // makes the views and their lines of all three meshes
        AppliedChanges changes;
        changes.views = true;
        uploadChanges(changes);
        return true;
    }();
    return ready;
}

void BM_Frame(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("no GL window");
        return;
    }
    ViewSettings& views = appState.views;
    const auto chosen = state.range(0);
    views.path = (chosen & 1) != 0;
    views.rings = (chosen & 2) != 0;
    views.normals = (chosen & 4) != 0;
    views.seam = (chosen & 8) != 0;
    views.wireframe = (chosen & 16) != 0;
    for (auto _ : state) {
        drawFrame();
        glFinish();
    }
}

} // namespace

int main(int argc, char** argv) {
    const FullRunTime fullRun(argc, argv);
    benchmark::Initialize(&argc, argv);
    fullRun.minTime(benchmark::RegisterBenchmark("BM_Frame", BM_Frame), 2.0)
        ->Arg(0)
        ->Arg(31)
        ->Arg(1)
        ->Arg(2)
        ->Arg(4)
        ->Arg(8)
        ->Arg(16)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchScene::release();
    return 0;
}
