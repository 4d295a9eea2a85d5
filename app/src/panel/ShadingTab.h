#pragma once

#include <trefoilknots/app/Settings.h>

namespace trefoil::panel {

// The Shading tab: how the whole picture is made, lit or one of the views of what the lighting
// is made from, with a line that says what the chosen view shows. ImGui frame only.
void shadingTab(LightingSettings& lighting);

} // namespace trefoil::panel
