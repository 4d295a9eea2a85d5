/*
 * Edits how the texture is sampled, one table row per setting. The combos store the position of
 * the chosen entry, counted from 0, so the order of their lists is part of what the settings mean.
 */
#include "TextureTab.h"

#include "PanelRows.h"

namespace trefoil::panel {

void textureTab(TextureSettings& t) {
    if (!beginTable("texture", 1)) {
        return;
    }
    singleRow("filtering",
              "Nearest: the one texel under the pixel's centre; blocky near, shimmering far.\n"
              "Linear: the four nearest texels blended, from the full-size image only.\n"
              "Trilinear (the program's own): linear in the two nearest mipmap levels, blended.",
              [&] { ImGui::Combo("##filter", &t.filter, "nearest\0linear\0trilinear\0"); });
    singleRow("wrap", "What the texture shows beyond 0..1, which a scale above 1 reaches.",
              [&] { ImGui::Combo("##wrap", &t.wrap, "repeat\0mirrored repeat\0clamp to edge\0"); });
    singleRow("coordinate scale",
              "The texture coordinates multiplied by this: 2 shows the grid twice as often.\n"
              "Ctrl+click to type a value.",
              [&] {
                  // On the logarithmic slider each doubling takes the same length: 0.25 to 8 is
                  // five doublings, so 1 lies two fifths along. Without the clamp flag, a typed
                  // value may lie beyond the ends.
                  floatSlider("##scale", t.coordScale, 0.25f, 8, "%.2f",
                              ImGuiSliderFlags_Logarithmic);
              });
    singleRow("show texture",
              "The texture itself over the scene, with its mipmap levels "
              "beside it, each half the size of the one before.",
              [&] { ImGui::Checkbox("##show", &t.showTexture); });
    ImGui::EndTable();
}

} // namespace trefoil::panel
