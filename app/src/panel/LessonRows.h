#pragma once

#include <trefoilknots/app/PanelSettings.h>

namespace trefoil::panel {

// The lesson's file name, Save lesson and Load lesson, and what the last one did, below the
// Scene tab's rows. A lesson loaded here is written into `settings`, so that the panel's apply
// step brings the meshes, the scene, the lighting and the camera in line with it.
// ImGui frame only; a save or load touches files, no GL.
void lessonRows(PanelSettings& settings);

} // namespace trefoil::panel
