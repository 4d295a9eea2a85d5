#pragma once

#include <trefoilknots/app/Settings.h>

namespace trefoil::panel {

// The Tube tab: which views of how each tube is made are drawn, over the surface or instead of
// it. ImGui frame only.
void tubeTab(ViewSettings& views);

} // namespace trefoil::panel
