#pragma once

#include <trefoilknots/app/Settings.h>

namespace trefoil::panel {

// The Scene tab: the fill mode, the torus shown, the turn and distance of the scene, and the
// screenshot button with the last screenshot's result. ImGui frame only.
void sceneTab(SceneSettings& scene);

} // namespace trefoil::panel
