// Question: what does a frame cost with every tube view on (path, rings, normals, seam,
// wireframe and frame over each place's knot and torus), next to the same frame with every view
// off, at the program's own counts (BM_FrameDefault: the smooth knot's 180 sectors and 18 sides)
// and at the largest (BM_Frame: 720 and 64), and which view costs most? (/63 against /0, and
// each view alone: 1 path, 2 rings, 4 normals, 8 seam, 16 wireframe, 32 frame; one 1500 x 500
// window under Xvfb.) The views are the program's own, turned on as the panel turns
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
        appState.views.path = true; // makes the views and their lines of all three meshes
        AppliedChanges changes;
        changes.views = true;
        uploadChanges(changes);
        return true;
    }();
    return ready;
}

// The smooth knot at the given counts, built and uploaded with its views when they differ.
void smoothKnotCounts(int sectors, int sides) {
    if (smoothKnot.getSectorCount() != sectors || smoothKnot.getSideCount() != sides) {
        smoothKnot.setSectorCount(sectors);
        smoothKnot.setSideCount(sides);
        uploadMeshes(false, false, true);
    }
}

void frames(benchmark::State& state, int sectors, int sides) {
    if (!prepare()) {
        state.SkipWithError("no GL window");
        return;
    }
    smoothKnotCounts(sectors, sides);
    ViewSettings& views = appState.views;
    const auto chosen = state.range(0);
    views.path = (chosen & 1) != 0;
    views.rings = (chosen & 2) != 0;
    views.normals = (chosen & 4) != 0;
    views.seam = (chosen & 8) != 0;
    views.wireframe = (chosen & 16) != 0;
    views.frame = (chosen & 32) != 0;
    for (auto _ : state) {
        drawFrame();
        glFinish();
    }
}

void BM_Frame(benchmark::State& state) {
    frames(state, 720, 64);
}

void BM_FrameDefault(benchmark::State& state) {
    frames(state, 180, 18);
}

} // namespace

int main(int argc, char** argv) {
    const FullRunTime fullRun(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Each measure after half a second untimed: the driver compiles what a new choice of views
    // draws with on its first frames, and the first measure of the run would pay for the
    // driver's own start as well; neither is what a frame costs from then on.
    const auto warmed = [&](benchmark::internal::Benchmark* b) { return fullRun.warmUp(b, 0.5); };
    // Surfaces alone, every view, then each view alone: the bits of the views chosen.
    struct Measure {
        const char* name;
        void (*run)(benchmark::State&);
    };
    // Surfaces alone, every view, then each view alone: the bits of the views chosen.
    for (const Measure& m :
         {Measure{"BM_FrameDefault", BM_FrameDefault}, Measure{"BM_Frame", BM_Frame}}) {
        auto* measure = fullRun.minTime(warmed(benchmark::RegisterBenchmark(m.name, m.run)), 2.0);
        for (const int views : {0, 63, 1, 2, 4, 8, 16, 32}) {
            measure->Arg(views);
        }
        measure->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchScene::release();
    return 0;
}
