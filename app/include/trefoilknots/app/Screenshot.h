#pragma once

#include <string>
#include <vector>

namespace trefoil {

// Pictures of the window written to knots-NNN.png (001, 002, ...; more digits past 999) in the
// working directory through Png::save. An existing file is never overwritten: the name is taken
// with an exclusive create before anything is written, so two programs in one folder take two
// names. Main thread; the frame reads the picture with the context current.

// Asks for the picture of the next frame, taken after the scene and the overlay and before the
// parameter panel draws, so the panel is not in it. Safe inside a GLFW callback.
void requestScreenshot();

// Called by the frame at that point: when a picture was asked for, reads the framebuffer's
// colour (alpha made opaque, as the window shows it), writes it and logs
// "Saved a screenshot: FULL-PATH", or "[ERROR] Failed to save a screenshot: REASON"; the window
// shows a notice of the same with the file's own name for a few seconds.
void takeRequestedScreenshot();

// What the last attempt gave, as logged without the "[ERROR] " mark; empty before the first.
const std::string& lastScreenshotResult();

// Writes width x height RGBA pixels, rows from the top, to the first knots-NNN.png in `folder`
// (empty: the working directory) that does not exist yet, and sets `fileName` to the name
// written (folder included). False with `error` set when no name could be taken or the writing
// failed; then no file of ours is left behind.
bool saveScreenshot(const std::string& folder, int width, int height,
                    const std::vector<unsigned char>& pixels, std::string& fileName,
                    std::string& error);

} // namespace trefoil
