/*
 * Edits the light and the way it is computed, in place in the LightingSettings passed in. The
 * light's kind has no field of its own: it is the fourth component of the position, which the
 * first row sets and the second row's name depends on. Settings held as bools pass through
 * checkboxes or a local index, while the highlight model is an index already.
 */
#include "LightTab.h"

#include "PanelRows.h"

namespace trefoil::panel {

namespace {
constexpr float TERM_SPACING = 14; // between the three term switches of one row
} // namespace

void lightTab(LightingSettings& l) {
    if (!beginTable("light", 1)) {
        return;
    }
    LightSettings& light = l.light;
    singleRow("light",
              "Directional: parallel light from a direction, as the sun.\n"
              "Point: light from a place, its direction differing over the surface.",
              [&] {
                  // The fourth component is the homogeneous w: 0 makes the other three a
                  // direction, and any other value shows as a point light.
                  int kind = light.position[3] == 0 ? 0 : 1;
                  if (ImGui::Combo("##kind", &kind, "directional\0point\0")) {
                      // The combo's index is the w to store, 0 or 1. Only w changes, so (1, 2, 3)
                      // turns from a direction into a place with the same numbers, and a w other
                      // than 0 or 1 stays until the user picks an entry.
                      light.position[3] = static_cast<float>(kind);
                  }
              });
    // Tested after the combo's row, so the name follows a change of kind within the same frame.
    // DragFloat3 edits the first three components only and leaves w alone.
    singleRow(light.position[3] == 0 ? "towards light" : "position",
              "In eye space: x right, y up, z towards the viewer. It stays when the scene "
              "turns.\nThe marker shows it while this tab is open.",
              [&] { ImGui::DragFloat3("##position", light.position.data(), 0.02f); });
    singleRow("ambient", "Light that reaches every surface alike, from nowhere in particular.",
              [&] { colourEdit("##ambient", light.ambient); });
    singleRow("diffuse",
              "Light scattered by the surface in every direction: brightest where "
              "the surface faces the light.",
              [&] { colourEdit("##diffuse", light.diffuse); });
    singleRow("specular", "The light's highlight colour, mirrored towards the viewer.",
              [&] { colourEdit("##specular", light.specular); });
    singleRow("terms", "Each term of the sum on or off: ambient, diffuse, specular.", [&] {
        // Three boxes share this row, so their labels are visible. ImGui hashes the whole label,
        // which keeps "ambient" here apart from the colour row's "##ambient".
        ImGui::Checkbox("ambient", &l.ambientTerm);
        ImGui::SameLine(0, TERM_SPACING);
        ImGui::Checkbox("diffuse", &l.diffuseTerm);
        ImGui::SameLine(0, TERM_SPACING);
        ImGui::Checkbox("specular", &l.specularTerm);
    });
    singleRow("highlight",
              "Phong: the view against the reflected light.\nBlinn-Phong: the normal "
              "against the half vector between light and view; wider highlights.",
              [&] { ImGui::Combo("##highlight", &l.highlight, "Phong\0Blinn-Phong\0"); });
    singleRow("facing only",
              "Ticked: no highlight where the surface faces away from the light.\n"
              "Cleared (the program's own): the reflection alone decides.",
              [&] { ImGui::Checkbox("##facing", &l.specularFacingOnly); });
    singleRow("lit per",
              "Fragment: the lighting at every pixel (Phong shading).\nVertex: at the "
              "vertices only, the colours blended between them (Gouraud).",
              [&] {
                  // Combo needs an int, so the bool is turned into an index and written back only
                  // on a change: entry 1, vertex, stores true.
                  int perVertex = l.perVertex ? 1 : 0;
                  if (ImGui::Combo("##per", &perVertex, "fragment\0vertex (Gouraud)\0")) {
                      l.perVertex = perVertex == 1;
                  }
              });
    ImGui::EndTable();
}

} // namespace trefoil::panel
