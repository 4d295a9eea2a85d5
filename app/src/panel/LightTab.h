#pragma once

#include <trefoilknots/app/Settings.h>

namespace trefoil::panel {

// The Light tab: the light's kind, place or direction and colours, and the switches of the
// lighting model (each term, Phong or Blinn-Phong, the highlight's side, per fragment or per
// vertex). ImGui frame only.
void lightTab(LightingSettings& lighting);

} // namespace trefoil::panel
