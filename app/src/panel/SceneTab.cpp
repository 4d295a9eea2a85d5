#include "SceneTab.h"

#include "PanelRows.h"

#include <trefoilknots/app/FileDrop.h>
#include <trefoilknots/app/Screenshot.h>

namespace trefoil::panel {

namespace {

void sceneTable(SceneSettings& scene) {
    if (!beginTable("scene", 1)) {
        return;
    }
    singleRow("fill mode",
              "How the triangles are drawn, as D steps it: filled, as lines (their edges) or as "
              "points (their corners).",
              [&] { ImGui::Combo("##fill", &scene.fillMode, "filled\0lines\0points\0"); });
    singleRow("torus shown",
              "The translucent torus over the left and middle knots, as T shows or hides it.",
              [&] { ImGui::Checkbox("##torus", &scene.showTorus); });
    // Dragged like the scene itself: one degree per screen unit.
    singleRow("turn about X",
              "How far the scene is turned about the screen's horizontal axis, in degrees, as an "
              "up or down left drag turns it.\n" TYPING_HINT,
              [&] { dragField("##x", scene.modelAngleX, 1, "%.1f deg"); });
    singleRow("turn about Y",
              "How far the scene is turned about the vertical axis, in degrees, as a sideways "
              "left drag turns it.\n" TYPING_HINT,
              [&] { dragField("##y", scene.modelAngleY, 1, "%.1f deg"); });
    singleRow("distance",
              "How far in front of the eye the scene lies, in scene units, as a right drag "
              "moves it.\n" TYPING_HINT,
              [&] { dragField("##distance", scene.viewDistance, 0.05f, "%.2f"); });
    ImGui::EndTable();
}

} // namespace

void sceneTab(SceneSettings& scene) {
    sceneTable(scene);
    if (ImGui::Button("Screenshot (F12)")) {
        requestScreenshot();
    }
    tooltip("Writes the window's picture, without this panel, to knots-NNN.png in the "
            "folder the program runs in; an existing file is never replaced.");
    ImGui::TextWrapped("%s", lastScreenshotResult().c_str());
    // Below what was there before, so that nothing above moves.
    const std::string& texture = droppedTextureName();
    ImGui::TextWrapped("Right knot's texture: %s", texture.empty() ? "the grid" : texture.c_str());
    tooltip("Drop a PNG file on the window to use it instead of the grid; Reset tab gives the "
            "grid back.\nIt is read as the grid is, up to 256 MiB of pixels and the largest "
            "texture the graphics driver takes.");
    ImGui::TextWrapped("%s", lastDropResult().c_str());
}

} // namespace trefoil::panel
