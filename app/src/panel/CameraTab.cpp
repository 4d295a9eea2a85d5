/*
 * Draws the camera's values as table rows whose widgets write straight into the CameraSettings
 * passed in, so the caller finds this frame's edits there once the function returns. No copy is
 * kept between frames. The rows are valid only between beginTable and EndTable; if the table does
 * not open, the function leaves before either is needed.
 */
#include "CameraTab.h"

#include "PanelRows.h"

namespace trefoil::panel {

void cameraTab(CameraSettings& c) {
    if (!beginTable("camera", 1)) {
        return;
    }
    singleRow("field of view",
              "The vertical angle the picture spans. The mouse wheel moves "
              "the scene nearer or farther.\nCtrl+click to type a value.",
              [&] { floatSlider("##fov", c.fovY, 5, 150, "%.1f deg"); });
    singleRow("near plane",
              "Nothing nearer than this is drawn. Depth precision is spent mostly near it:\n"
              "a tiny near plane leaves too little for the far scene, and surfaces fight.",
              [&] {
                  // Logarithmic because 0.0001 to 10 spans five decades: on a linear slider
                  // everything below 0.1 would share the first hundredth of the travel.
                  floatSlider("##near", c.nearPlane, 0.0001f, 10, "%.4f",
                              ImGuiSliderFlags_Logarithmic);
              });
    singleRow("far plane", "Nothing farther than this is drawn.", [&] {
        floatSlider("##far", c.farPlane, 1, 10000, "%.1f", ImGuiSliderFlags_Logarithmic);
    });
    singleRow("projection", "Orthographic: no perspective; far things as large as near ones.", [&] {
        // Combo edits an int index, so the bool goes through a local: true shows entry 1, and
        // picking entry 0 stores false.
        int ortho = c.orthographic ? 1 : 0;
        if (ImGui::Combo("##projection", &ortho, "perspective\0orthographic\0")) {
            c.orthographic = ortho == 1;
        }
    });
    singleRow("depth test", "Off: what is drawn last covers what is drawn first, near or not.",
              [&] { ImGui::Checkbox("##depth", &c.depthTest); });
    singleRow("face culling", "Off: the faces turned away are drawn too.",
              [&] { ImGui::Checkbox("##cull", &c.cullFaces); });
    singleRow("blending", "Off: the torus is drawn opaque, its alpha written but not used.",
              [&] { ImGui::Checkbox("##blend", &c.blending); });
    ImGui::EndTable();
}

} // namespace trefoil::panel
