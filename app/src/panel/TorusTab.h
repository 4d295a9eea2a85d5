#pragma once

#include <trefoilknots/app/Settings.h>

namespace trefoil::panel {

// The Torus tab's table: the torus's values and its mesh's counts. ImGui frame only.
void torusTab(TorusSettings& torus);

} // namespace trefoil::panel
