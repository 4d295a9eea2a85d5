#pragma once

#include <trefoilknots/app/PanelSettings.h>

namespace trefoil::panel {

// The Knots tab's table: every value of the left knot and of the middle and right one, side by
// side, with the link that makes one edit change both, and the meshes' counts. ImGui frame only.
void knotsTab(PanelSettings& settings);

} // namespace trefoil::panel
