#pragma once

#include <trefoilknots/app/Settings.h>

namespace trefoil::panel {

// The Camera tab: the projection (field of view, near and far planes, perspective or
// orthographic) and the pipeline's switches (depth test, face culling, blending). ImGui frame
// only.
void cameraTab(CameraSettings& camera);

} // namespace trefoil::panel
