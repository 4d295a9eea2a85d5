// Question: what does a frame cost with every tube view on (path, rings, normals, seam and
// wireframe over each place's knot and torus) while the smooth knot has 720 sectors and 64
// sides, next to the same frame with every view off, and which view costs most? (BM_Frame/31
// vs BM_Frame/0, and each view alone: 1 path, 2 rings, 4 normals, 8 seam, 16 wireframe; one
// 1500 x 500 window under Xvfb.) The views are drawn after the scene's frame and each frame ends
// with glFinish in both cases, so that the lines' cost is paid inside the frame that drew them.
#include "bench/app/BenchScene.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/app/TubeViews.h>

#include <benchmark/benchmark.h>
#include <glad/gl.h>

using namespace trefoil;

namespace {

TubeViews views;

bool prepare() {
    static const bool ready = [] {
        if (!BenchScene::prepare()) {
            return false;
        }
        appState.showTorus = true;
        smoothKnot.setSectorCount(720);
        smoothKnot.setSideCount(64);
        uploadMeshes(false, false, true);
        if (!views.create()) {
            return false;
        }
        views.rebuild(TubeViews::Slot::FlatKnot, flatKnot);
        views.rebuild(TubeViews::Slot::SmoothKnot, smoothKnot);
        views.rebuild(TubeViews::Slot::Torus, torus);
        return true;
    }();
    return ready;
}

// The views at the three places, with the matrices the scene uses there.
void drawViews(const TubeViews::Flags& flags) {
    const AppState& s = appState;
    Matrix4 view;
    view.translate(0, 0, -s.viewDistance);
    Matrix4 rotation;
    rotation.rotateY(s.modelAngleY);
    rotation.rotateX(s.modelAngleX);
    Matrix4 left = rotation;
    left.translate(-3.5f, 0, 0);
    Matrix4 right = rotation;
    right.translate(3.5f, 0, 0);
    const Matrix4 leftMvp = projectionMatrix * (view * left);
    const Matrix4 middleMvp = projectionMatrix * (view * rotation);
    views.draw(TubeViews::Slot::FlatKnot, flags, leftMvp);
    views.draw(TubeViews::Slot::Torus, flags, leftMvp);
    views.draw(TubeViews::Slot::SmoothKnot, flags, middleMvp);
    views.draw(TubeViews::Slot::Torus, flags, middleMvp);
    views.draw(TubeViews::Slot::SmoothKnot, flags, projectionMatrix * (view * right));
}

void BM_Frame(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("no GL window");
        return;
    }
    TubeViews::Flags flags;
    const auto views = state.range(0);
    flags.path = (views & 1) != 0;
    flags.rings = (views & 2) != 0;
    flags.normals = (views & 4) != 0;
    flags.seam = (views & 8) != 0;
    flags.wireframe = (views & 16) != 0;
    for (auto _ : state) {
        drawFrame();
        drawViews(flags);
        glFinish();
    }
}
BENCHMARK(BM_Frame)
    ->Arg(0)
    ->Arg(31)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (prepare()) {
        views.destroy();
    }
    BenchScene::release();
    return 0;
}
