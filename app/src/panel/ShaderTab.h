#pragma once

#include <trefoilknots/app/PanelSettings.h>

namespace trefoil::panel {

// The Shader tab: the vertex and fragment sources of the scene's programs as the GL was given
// them, editable; Compile asks for the edited sources to replace the program (kept only if they
// link), Revert for the built-in sources. The driver's log of a failed build is shown with the
// source line it names. Asks through `settings`; makes no GL call. ImGui frame only.
void shaderTab(PanelSettings& settings);

} // namespace trefoil::panel
