#pragma once

#include <trefoilknots/app/Settings.h>

namespace trefoil::panel {

// The Texture tab: how the grid texture is sampled (filtering, wrap, a scale of the texture
// coordinates) and a switch for the view of the texture itself. ImGui frame only.
void textureTab(TextureSettings& texture);

} // namespace trefoil::panel
