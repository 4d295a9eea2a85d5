/*
 * Lets one shading view be chosen and explains it below the table. The combo writes the view's
 * index into the settings, and the same index then picks the explanation, so a new choice shows
 * its text in the same frame.
 */
#include "ShadingTab.h"

#include "PanelRows.h"

namespace trefoil::panel {

namespace {

// Indexed by the shading view, so the order must match the combo's list. A missing entry would
// leave a null pointer at the end. For the normals, 0 becomes 0.5: a normal of (0, 0, 1) shows as
// (0.5, 0.5, 1).
constexpr const char* VIEW_TEXTS[SHADING_VIEW_CHOICES] = {
    "The lighting: ambient, diffuse (both times the texture on the right) and specular.",
    "The normal in eye space as a colour: x as red, y as green, z as blue, each from -1..1 "
    "to 0..1. Facing the viewer is blue; flat shading shows one colour per face.",
    "The texture coordinate (scaled, the whole part dropped) as a colour: u red, v green. "
    "The seam is where the colour jumps.",
    "The distance from the eye, white at the near end of the scene, black at the far end.",
    "The ambient term alone: the same everywhere on a surface.",
    "The diffuse term alone: the cosine between the normal and the light.",
    "The specular term alone: the highlights.",
    "Front faces blue, back faces orange. Turn the knots inside out (Space) and face "
    "culling off (Camera tab): the near side shows orange, the eye sees it from behind.",
    "The grid texture's mipmap level each pixel samples: red 0, yellow 1, green 2, cyan 3, "
    "blue 4, magenta 5 and above.",
};

} // namespace

void shadingTab(LightingSettings& l) {
    if (!beginTable("shading", 1)) {
        return;
    }
    singleRow("view", "How every pixel of the scene is coloured. Lit is the program's own.", [&] {
        ImGui::Combo("##view", &l.shadingView,
                     "lit\0normals\0texture coordinates\0depth\0ambient alone\0diffuse "
                     "alone\0specular alone\0front and back faces\0mipmap level\0",
                     SHADING_VIEW_CHOICES);
    });
    ImGui::EndTable();
    // An index outside the list shows no text instead of reading beyond the array.
    if (l.shadingView >= 0 && l.shadingView < SHADING_VIEW_CHOICES) {
        ImGui::TextWrapped("%s", VIEW_TEXTS[l.shadingView]);
    }
}

} // namespace trefoil::panel
