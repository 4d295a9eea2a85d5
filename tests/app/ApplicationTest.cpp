/*
 * Checks the log lines written for window library errors and what initAppState resets, keeps and
 * logs. Both tests capture standard output and compare its text, on top of the state AppTest
 * prepares.
 */
#include "tests/app/AppFixture.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Application.h>

#include <string>

using namespace trefoil;

namespace {

using ApplicationTest = AppTest;

TEST_F(ApplicationTest, WindowLibraryErrorsAreLoggedWithoutTheirCode) {
    StdoutCapture capture;
    onGlfwError(65544, "X11: The DISPLAY environment variable is missing");
    onGlfwError(1, "");
    // Neither 65544 nor 1 appears in the log, and an empty description still gives a complete
    // line.
    EXPECT_EQ(capture.text(), "[ERROR]: X11: The DISPLAY environment variable is missing\n"
                              "[ERROR]: \n");
}

TEST_F(ApplicationTest, InitAppStateResetsAllButTorusAndLeavesAndDescribesTheKnot) {
    // Every field gets a value different from the one expected after a reset, so a field left
    // untouched fails its check.
    appState.viewDistance = -3;
    appState.modelAngleX = 45;
    appState.fillMode = 2;
    appState.leftButtonDown = true;
    appState.gridTexture = 9;
    appState.showTorus = false;
    appState.leafCount = 7;
    StdoutCapture capture;
    EXPECT_TRUE(initAppState());
    // Ends the capture, so that failures reported below reach the real output.
    const std::string log = capture.text();
    EXPECT_EQ(appState.viewDistance, 5.0f);
    EXPECT_EQ(appState.modelAngleX, 0.0f);
    EXPECT_EQ(appState.fillMode, 0);
    EXPECT_FALSE(appState.leftButtonDown);
    EXPECT_EQ(appState.gridTexture, 0u);
    EXPECT_EQ(appState.windowWidth, 1500);
    EXPECT_EQ(appState.framebufferHeight, 500);
    EXPECT_FALSE(appState.showTorus);
    EXPECT_EQ(appState.leafCount, 7);
    EXPECT_EQ(log.rfind("===== TrefoilKnot =====\n", 0), 0u) << log;
    EXPECT_NE(log.find("TexCoord Count: 3439\n"), std::string::npos) << log;
}

} // namespace
