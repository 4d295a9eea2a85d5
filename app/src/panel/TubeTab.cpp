#include "TubeTab.h"

#include "PanelRows.h"

namespace trefoil::panel {

void tubeTab(ViewSettings& v) {
    if (!beginTable("tube", 1)) {
        return;
    }
    singleRow("surface", "The lit surface of each mesh. Off, the views below show alone.",
              [&] { ImGui::Checkbox("##surface", &v.surface); });
    singleRow("path curve", "The curve the tube follows: the centre of every ring.",
              [&] { ImGui::Checkbox("##path", &v.path); });
    singleRow("rings", "The cross-section ring at each sector: sides points around the tube.",
              [&] { ImGui::Checkbox("##rings", &v.rings); });
    singleRow("normals", "The vertex normals, as short lines out of the surface.",
              [&] { ImGui::Checkbox("##normals", &v.normals); });
    singleRow("seam", "Where the first ring meets the last, and the texture wraps around.",
              [&] { ImGui::Checkbox("##seam", &v.seam); });
    singleRow("wireframe", "The triangles' edges over the filled surface.",
              [&] { ImGui::Checkbox("##wireframe", &v.wireframe); });
    ImGui::EndTable();
}

} // namespace trefoil::panel
