#pragma once

namespace trefoil {

class PanelSettings;

// The live parameter panel: every parameter of the two knots, the torus and the scene, drawn with
// Dear ImGui over the scene and the overlay. Hidden at start. While it has never been shown it
// makes no ImGui or GL call at all, and while hidden a frame costs one test, so the program looks,
// logs and allocates as without it.
//
// The ImGui context and its GLFW and OpenGL 3 backends come into being at the first show, in a
// frame, after start-up has installed the program's GLFW callbacks: the GLFW backend installs its
// own and calls the program's from them. The program's callbacks then ask wantsMouse and
// wantsKeyboard whether an event belongs to the panel. Main thread only, context current.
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
    // and the scene's current values, then applies what the user changed, rebuilding and
    // uploading each changed mesh once, so the frame draws meshes whose counts and buffers agree.
    void update();
    // After the overlay, before the swap: draws what update laid out. Leaves the GL state as it
    // found it.
    void render();

    // What update does with the values the user left in the panel: the apply step, the fill
    // mode's GL state, and one upload for each mesh that changed.
    static void applySettings(const PanelSettings& settings);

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
