#include "tests/app/AppFixture.h"
#include "tests/support/AllocationCounter.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Frame.h>
#include <trefoilknots/app/SceneActions.h>
#include <trefoilknots/app/SceneRenderer.h>

using namespace trefoil;

namespace {

using FrameAllocationTest = AppTest;

int* volatile escaped = nullptr; // keeps the compiler from leaving out the test's allocation

// Every C++ heap allocation of the process is counted, so a steady frame that allocates
// anything, in the scene, the text or the frame-rate display, is seen.
TEST_F(FrameAllocationTest, SteadyFramesAllocateNothing) {
    for (int i = 0; i < 5; ++i) {
        drawFrame(); // the first frames start the frame-rate interval
    }
    allocation_counter::start();
    for (int i = 0; i < 300; ++i) {
        drawFrame();
    }
    EXPECT_EQ(allocation_counter::stop(), 0);
}

// With every tube view on, over the surfaces or instead of them, the views' lines are the ones
// built with the meshes: a steady frame still allocates nothing.
TEST_F(FrameAllocationTest, SteadyFramesWithEveryTubeViewAllocateNothing) {
    for (const bool surface : {true, false}) {
        SCOPED_TRACE(surface);
        appState.views = {surface, true, true, true, true, true};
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

TEST_F(FrameAllocationTest, CounterSeesAllocations) {
    allocation_counter::start();
    escaped = new int(7);
    const int counted = allocation_counter::stop();
    delete escaped;
    EXPECT_EQ(counted, 1);
}

} // namespace
