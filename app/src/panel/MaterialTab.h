#pragma once

#include <trefoilknots/app/Settings.h>

namespace trefoil::panel {

// The Material tab: one place's material (the place chosen at the top), with the torus's
// opacity. ImGui frame only.
void materialTab(LightingSettings& lighting);

} // namespace trefoil::panel
