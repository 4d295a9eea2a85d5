/*
 * Edits one place's material at a time: the combo's index picks an entry of the materials, and the
 * rows below write into that entry. The index is kept here from frame to frame, not in the
 * settings. Opacity is the diffuse colour's fourth component, which the diffuse row's colour
 * fields leave alone.
 */
#include "MaterialTab.h"

#include "PanelRows.h"

namespace trefoil::panel {

namespace {
int chosenPlace = static_cast<int>(Place::Middle);
} // namespace

void materialTab(LightingSettings& l) {
    if (!beginTable("material", 1)) {
        return;
    }
    singleRow("place", "Whose material the rows below show: each place has its own.", [&] {
        ImGui::Combo("##place", &chosenPlace, "left knot\0middle knot\0right knot\0torus\0");
    });
    // Bound after the combo has run, so the rows show a newly chosen place in the same frame. The
    // combo's order must match Place and the array.
    MaterialSettings& m = l.materials[chosenPlace];
    singleRow("ambient", "How much of the light's ambient colour the surface gives back.",
              [&] { colourEdit("##ambient", m.ambient); });
    singleRow("diffuse", "The surface's own colour under the light.",
              [&] { colourEdit("##diffuse", m.diffuse); });
    singleRow("specular", "The highlight's colour on this surface.",
              [&] { colourEdit("##specular", m.specular); });
    singleRow(
        "shininess",
        "The highlight's exponent: higher is smaller and sharper.\nCtrl+click to type a value.",
        [&] { floatSlider("##shininess", m.shininess, 0, 128, "%.1f"); });
    const bool torus = chosenPlace == static_cast<int>(Place::Torus);
    singleRow("opacity", "The torus's alpha: 0 lets all of what lies behind it through.", [&] {
        ImGui::BeginDisabled(!torus);
        floatSlider("##opacity", m.diffuse[3], 0, 1, "%.2f", ImGuiSliderFlags_AlwaysClamp);
        ImGui::EndDisabled();
    });
    ImGui::EndTable();
}

} // namespace trefoil::panel
