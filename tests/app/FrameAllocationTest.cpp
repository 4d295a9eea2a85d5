#include "tests/app/AppFixture.h"
#include "tests/support/AllocationCounter.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Frame.h>
#include <trefoilknots/app/SceneActions.h>
#include <trefoilknots/app/SceneRenderer.h>

#include <chrono>

using namespace trefoil;

namespace {

using FrameAllocationTest = AppTest;

int* volatile escaped = nullptr; // keeps the compiler from leaving out the test's allocation

// Draws frames for at least 1.5 s of the clock, and at least 30: the frame rate's text is
// remade once a second, so it is among them however fast or slow the machine draws. Returns
// how many were drawn.
int drawFramesForASecondAndAHalf() {
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (frames < 30 ||
           std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) {
        drawFrame();
        ++frames;
    }
    return frames;
}

// Every C++ heap allocation of the process is counted, so a steady frame that allocates
// anything, in the scene, the text or the frame-rate display, is seen.
TEST_F(FrameAllocationTest, SteadyFramesAllocateNothing) {
    for (int i = 0; i < 5; ++i) {
        drawFrame(); // the first frames start the frame-rate interval
    }
    allocation_counter::start();
    const int frames = drawFramesForASecondAndAHalf();
    EXPECT_EQ(allocation_counter::stop(), 0) << "over " << frames << " frames";
}

// With every tube view on, over the surfaces or instead of them, the views' lines are the ones
// built with the meshes: a steady frame still allocates nothing.
TEST_F(FrameAllocationTest, SteadyFramesWithEveryTubeViewAllocateNothing) {
    for (const bool surface : {true, false}) {
        SCOPED_TRACE(surface);
        appState.views = {surface, true, true, true, true, true, true, 0};
        AppliedChanges changes;
        changes.views = true;
        uploadChanges(changes);
        for (int i = 0; i < 5; ++i) {
            drawFrame();
        }
        allocation_counter::start();
        for (int i = 0; i < 100; ++i) {
            drawFrame();
        }
        EXPECT_EQ(allocation_counter::stop(), 0);
    }
    appState.views = {};
}

// Every lighting switch, shading view, texture sampling and camera choice, with the light's
// marker: once the lesson program and the sampler exist, a steady frame allocates nothing.
TEST_F(FrameAllocationTest, SteadyFramesWithEveryLightingChoiceAllocateNothing) {
    appState.views = {true, true, true, true, true, true, true, 1};
    AppliedChanges changes;
    changes.views = true;
    uploadChanges(changes);
    appState.showLightMarker = true;
    appState.lighting.highlight = 1;
    appState.lighting.perVertex = true;
    appState.lighting.specularFacingOnly = true;
    appState.texture = {0, 1, 2, false};
    appState.camera = {60, 0.5f, 50, true, false, false, false};
    for (int view = 0; view < SHADING_VIEW_CHOICES; ++view) {
        SCOPED_TRACE(view);
        appState.lighting.shadingView = view;
        for (int i = 0; i < 3; ++i) {
            drawFrame();
        }
        allocation_counter::start();
        for (int i = 0; i < 20; ++i) {
            drawFrame();
        }
        EXPECT_EQ(allocation_counter::stop(), 0);
    }
    appState.views = {};
    appState.lighting = LIGHTING_START;
    appState.texture = TEXTURE_START;
    appState.camera = CAMERA_START;
    appState.showLightMarker = false;
}

TEST_F(FrameAllocationTest, CounterSeesAllocations) {
    allocation_counter::start();
    escaped = new int(7);
    const int counted = allocation_counter::stop();
    delete escaped;
    EXPECT_EQ(counted, 1);
}

} // namespace
