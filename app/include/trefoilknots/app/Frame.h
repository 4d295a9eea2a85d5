#pragma once

struct GLFWwindow;

namespace trefoil {

// One frame, the one way through it, above the renderer, the overlay and the panel. Main
// thread, context current.

// In turn: the panel's update (what the user changed in it reaches the meshes and the scene),
// the upload of what changed, the scene, the overlay, a screenshot when one was asked for (so
// the panel is not in it), the notice of what was last written (after the screenshot, so that
// no picture holds it), the panel's drawing and the swap.
void drawFrame();

// GLFW framebuffer-size callback, for the scene and the overlay alike: re-reads both sizes,
// resets viewport and perspective, logs "Framebuffer resized: WxH (Window: WxH)". The panel
// keeps itself inside the new size at its next frame.
void onFramebufferSize(GLFWwindow* window, int width, int height);

} // namespace trefoil
