#pragma once

#include <string>

namespace trefoil {

// A short line the window shows for a few seconds after something was written (a screenshot, an
// export, a lesson) or a file was taken in, so that a user whose panel is hidden still sees it
// happen. Drawn in the overlay's font at the window's bottom right, after any screenshot was
// taken, so that no picture holds it. While none is showing a frame makes no call for it.
// Main thread; drawNotice needs the context current.

// How long a notice stays, in seconds.
constexpr double NOTICE_SECONDS = 4;

// Shows `text` from the next frame on, in place of any notice still showing; green for an
// outcome that went well, red for a failure.
void showNotice(const std::string& text, bool failed = false);

// The notice showing now; empty when none is (never shown, or its time is up).
const std::string& currentNotice();

// Called by the frame: draws the notice while its time lasts, then forgets it. Leaves the
// scene's projection and viewport as drawInfoText does.
void drawNotice();

// Forgets any notice (for tests).
void clearNotice();

// `name` (UTF-8, relative to the working directory or absolute) as an absolute UTF-8 name, for
// the log; `name` itself when the working directory cannot be read.
std::string fullPath(const std::string& name);

} // namespace trefoil
