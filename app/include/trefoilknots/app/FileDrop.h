#pragma once

#include <string>

struct GLFWwindow;

namespace trefoil {

// Files dropped on the window. A PNG becomes the right knot's texture in place of the grid; a
// lesson file (.json) is loaded (loadLesson). Anything else is refused. Every outcome is shown as a
// notice in the window, kept for the panel's Scene tab (lastDropResult) and logged, a failure after
// "[ERROR] ". Main thread, context current: the window library calls onDrop from glfwPollEvents.

// GLFW drop callback: each path in turn, by its extension in any case.
void onDrop(GLFWwindow* window, int count, const char** paths);

// Reads `path` (UTF-8) through Png::read, with the limits the grid image has (Png's size limits
// and the driver's largest texture), and makes it the right knot's texture, repeated as the
// grid is. Returns false and leaves the texture shown as it was when the file cannot be read,
// decoded or uploaded; lastDropResult says why.
bool useDroppedTexture(const std::string& path);

// The grid again, when a dropped texture is shown (it is deleted); otherwise nothing, and no GL
// call.
void restoreGridTexture();

// The file name of the texture shown: empty for the grid.
const std::string& droppedTextureName();

// What the last drop did, as logged without the "[ERROR] " mark; empty before the first.
const std::string& lastDropResult();

} // namespace trefoil
