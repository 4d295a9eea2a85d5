/*
 * Draws the text laid over the scene: the smooth knot's figures at the top left, a help line at
 * the bottom left and the frame rate at the top right. drawInfoText switches to a pixel
 * projection, draws all three and then puts the scene projection back, so drawFrameRate relies on
 * its caller for the projection and the font's window size. The frame count, its text and its
 * timer live on between frames, and resetFrameRate clears them together.
 */
#include <trefoilknots/app/InfoOverlay.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/app/Timer.h>

#include <cstdio>
#include <optional>

namespace trefoil {

namespace {

constexpr int TEXT_X = 1;
constexpr char HELP_TEXT[] = "Press N to change # of leaves";

// The interval timer comes into being with the first overlay pass, so the first second is timed
// from the first frame rather than from program start.
std::optional<Timer> frameRateTimer;
char frameRateText[32] = "0.0 FPS";
int framesCounted = 0;

} // namespace

void applyOverlayProjection() {
    refreshSizesAndViewport();
    const AppState& s = appState;

    // Column-major map from pixels to clip space with the origin at the bottom left: at a width of
    // 800, x = 400 gives 2 / 800 * 400 - 1 = 0, the middle.
    Matrix4 p;
    p[0] = 2.0f / static_cast<float>(s.windowWidth);
    p[5] = 2.0f / static_cast<float>(s.windowHeight);
    p[10] = -1;
    p[12] = -1;
    p[13] = -1;
    p[15] = 1;
    projectionMatrix = p;
}

void drawInfoText() {
    applyOverlayProjection();
    infoFont.setWindowSize(appState.windowWidth, appState.windowHeight);
    infoFont.setColor(1, 1, 1, 1);

    // Formatted into fixed buffers every frame: the values change with N, and no frame may
    // allocate.
    char lines[8][64];
    std::snprintf(lines[0], sizeof lines[0], "Major Radius: %.3f", smoothKnot.getMajorRadius());
    std::snprintf(lines[1], sizeof lines[1], "Minor Radius: %.3f", smoothKnot.getMinorRadius());
    std::snprintf(lines[2], sizeof lines[2], "Tube Radius: %.3f", smoothKnot.getTubeRadius());
    std::snprintf(lines[3], sizeof lines[3], "N: %d", smoothKnot.getLeavesCount());
    std::snprintf(lines[4], sizeof lines[4], "Sector Count: %d", smoothKnot.getSectorCount());
    std::snprintf(lines[5], sizeof lines[5], "Side Count: %d", smoothKnot.getSideCount());
    std::snprintf(lines[6], sizeof lines[6], "Vertex Count: %u", smoothKnot.getVertexCount());
    std::snprintf(lines[7], sizeof lines[7], "Index Count: %u", smoothKnot.getIndexCount());

    // y grows upwards, so the first line sits near the window's height and each further one
    // subtracts a line height.
    float y = static_cast<float>(appState.windowHeight - infoFont.getBase());
    for (const char* line : lines) {
        infoFont.drawText(TEXT_X, y, line);
        y -= static_cast<float>(infoFont.getLineHeight());
    }
    infoFont.drawText(TEXT_X, 1, HELP_TEXT);

    drawFrameRate();
    applySceneProjection();
}

void drawFrameRate() {
    if (!frameRateTimer) {
        frameRateTimer.emplace(); // the text already reads "0.0 FPS" (start or resetFrameRate)
    }
    ++framesCounted;
    const double elapsed = frameRateTimer->elapsedSeconds();
    // The count is divided by the time really passed, not by one second: 90 frames in 1.5 s read
    // 60.0 FPS. The text then stands until another second has passed.
    if (elapsed >= 1.0) {
        std::snprintf(frameRateText, sizeof frameRateText, "%.1f FPS",
                      static_cast<double>(framesCounted) / elapsed);
        framesCounted = 0;
        frameRateTimer->start();
    }
    // Right-aligned with one pixel to spare: a window 800 wide and a text 70 wide give x = 729.
    const int x = appState.windowWidth - infoFont.getTextWidth(frameRateText) - 1;
    const int y = appState.windowHeight - infoFont.getBase();
    infoFont.setColor(1, 1, 0, 1);
    infoFont.drawText(static_cast<float>(x), static_cast<float>(y), frameRateText);
}

void resetFrameRate() {
    frameRateTimer.reset();
    std::snprintf(frameRateText, sizeof frameRateText, "0.0 FPS");
    framesCounted = 0;
}

const char* getFrameRateText() {
    return frameRateText;
}

} // namespace trefoil
