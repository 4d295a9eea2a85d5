#pragma once

namespace trefoil::panel {

// The Export tab: which mesh, which format, the file name (following the mesh and the format
// until it is typed), the Export button and the last export's result. ImGui frame only.
void exportTab();

} // namespace trefoil::panel
