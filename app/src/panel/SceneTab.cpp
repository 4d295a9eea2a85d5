/*
 * Lays out the scene's values in a table, with a screenshot button and the last result below it.
 * The rows write into the settings they are given, while the button only asks for a picture. The
 * table is a function of its own, so its early return skips neither the button nor the result.
 */
#include "SceneTab.h"

#include "PanelRows.h"

#include <trefoilknots/app/Screenshot.h>

namespace trefoil::panel {

namespace {

void sceneTable(SceneSettings& scene) {
    if (!beginTable("scene", 1)) {
        return;
    }
    singleRow("fill mode", "As D steps it: filled, lines, points.",
              [&] { ImGui::Combo("##fill", &scene.fillMode, "filled\0lines\0points\0"); });
    singleRow("torus shown", "As T toggles it.",
              [&] { ImGui::Checkbox("##torus", &scene.showTorus); });
    // Dragged like the scene itself: one degree per screen unit.
    singleRow("turn about X", TYPE_HINT,
              [&] { dragField("##x", scene.modelAngleX, 1, "%.1f deg"); });
    singleRow("turn about Y", TYPE_HINT,
              [&] { dragField("##y", scene.modelAngleY, 1, "%.1f deg"); });
    // At 0.05 per pixel, a drag of 20 pixels changes the distance by 1.
    singleRow("distance", TYPE_HINT,
              [&] { dragField("##distance", scene.viewDistance, 0.05f, "%.2f"); });
    ImGui::EndTable();
}

} // namespace

void sceneTab(SceneSettings& scene) {
    sceneTable(scene);
    if (ImGui::Button("Screenshot (F12)")) {
        requestScreenshot();
    }
    // Must directly follow the button, as it tests the last item.
    tooltip("Writes the window's picture, without this panel, to knots-NNN.png in the "
            "folder the program runs in; an existing file is never replaced.");
    ImGui::TextWrapped("%s", lastScreenshotResult().c_str());
}

} // namespace trefoil::panel
