#pragma once

#include <trefoilknots/app/PanelSettings.h>
#include <trefoilknots/app/SceneRenderer.h>

#include <array>
#include <optional>
#include <vector>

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
    // Whether Esc pressed now is the panel's: one of its drop-downs is open or a value is being
    // typed, as of the last frame. Esc then closes the drop-down or cancels the typing, and the
    // program goes on. False while hidden.
    bool ownsEscape() const;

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
    // own, with no backend and no GL. The window opens at `firstPlace` (its top-left corner), by
    // default at the display's top right, below the frame rate.
    static void layOut(PanelSettings& settings, bool& shown,
                       std::optional<std::array<float, 2>> firstPlace = std::nullopt);

    // Where the panel opens in a display of the given size: of the places inside it, below the
    // frame rate's line and above the help line, on a 10-unit grid, the one whose rectangle
    // holds the fewest cells of the display (10 x 10 units) that hold any of the knots' points;
    // among equal ones the first from the top right.
    static std::array<float, 2> leastCoveringPlace(float displayWidth, float displayHeight,
                                                   const std::vector<ScreenPoint>& knots);

    // Releases ImGui and its backends (the program's own GLFW callbacks are installed again) and
    // hides the panel. Needs the context current: before glfwTerminate.
    void shutdown();

private:
    void create();

    bool shown = false;
    bool created = false;
    bool frameStarted = false; // update began an ImGui frame that render has to end
    bool drawnLastFrame = false;
    bool placedOnce = false; // the first place has been chosen
};

extern ParameterPanel parameterPanel;

} // namespace trefoil
