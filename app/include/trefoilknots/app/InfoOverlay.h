#pragma once

namespace trefoil {

// The text over every frame: smooth knot parameters at the top-left, a help line at the
// bottom-left and the frame rate, refreshed once per second, at the top-right. Positions are
// window coordinates with the origin at the bottom-left, y up. A steady frame allocates nothing.

// The whole overlay; called by drawFrame after the scene. Ends with applySceneProjection.
void drawInfoText();

// Counts this frame and draws the rate in yellow. The first call starts the interval; the text
// reads "0.0 FPS" until a full second has passed.
void drawFrameRate();

// Forgets the frame-rate interval, so that the next drawFrameRate starts anew (for tests).
void resetFrameRate();

// The text drawFrameRate shows now.
const char* getFrameRateText();

// Refreshes the sizes, sets the viewport and projectionMatrix to the window rectangle.
void applyOverlayProjection();

} // namespace trefoil
