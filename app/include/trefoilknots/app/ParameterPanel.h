#pragma once

#include <trefoilknots/app/PanelSettings.h>

namespace trefoil {

// The live parameter panel: every parameter of the two knots, the torus and the scene, drawn with
// Dear ImGui over the scene and the overlay, with the meshes' counts, reset buttons, a link that
// makes one edit change both knots, the mesh export and the screenshot button. Hidden at start.
// While it has never been shown it makes no ImGui or GL call at all, and while hidden a frame
// costs one test, so the program looks, logs and allocates as without it.
//
// The ImGui context and its GLFW and OpenGL 3 backends come into being at the first show, in a
// frame, after start-up has installed the program's GLFW callbacks: the GLFW backend installs its
// own and calls the program's from them. The program's callbacks then ask wantsMouse and
// wantsKeyboard whether an event belongs to the panel. While the panel is hidden the backend
// sees no press, character or scroll: a click made then is the scene's alone and is not replayed
// onto the panel when it shows again. While it is shown its events wait in a queue that each
// frame's update empties, in order, so that each key and button changes at most once a frame:
// the panel reads keys and buttons as held or not once a frame, and would miss a press and
// release that came between two frames.
// Main thread only, context current.
class ParameterPanel {
public:
    // Shows or hides the panel from the next frame on; safe inside a GLFW callback.
    void toggle();
    bool isShown() const { return shown; }

    // Whether a mouse button pressed now belongs to the panel: the pointer is over it or one of
    // its popups is open, as of the last frame. False while hidden.
    bool wantsMouse() const;
    // Whether a text field of the panel has the keyboard. False while hidden.
    bool wantsKeyboard() const;

    // Start of a frame, before anything draws. While shown: lays the panel out from the meshes'
    // and the scene's current values, kept inside the window whatever its size, then applies
    // what the user changed to the meshes and the scene, rebuilding each changed mesh once.
    // Returns what changed, for the caller to upload before the frame draws; nothing while
    // hidden.
    AppliedChanges update();
    // After the overlay, before the swap: draws what update laid out. Leaves the GL state as it
    // found it.
    void render();

    // The panel's window in the current ImGui frame, laid out from `settings`; the widgets write
    // what the user changed into it, the close button clears `shown`. update calls it between
    // the backends' new frame and the apply step; a test may drive it in an ImGui context of its
    // own, with no backend and no GL.
    static void layOut(PanelSettings& settings, bool& shown);

    // Releases ImGui and its backends (the program's own GLFW callbacks are installed again) and
    // hides the panel. Needs the context current: before glfwTerminate.
    void shutdown();

private:
    void create();

    bool shown = false;
    bool created = false;
    bool frameStarted = false; // update began an ImGui frame that render has to end
    bool drawnLastFrame = false;
};

extern ParameterPanel parameterPanel;

} // namespace trefoil
