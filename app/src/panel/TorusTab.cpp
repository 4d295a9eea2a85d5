/*
 * Edits the torus's settings and shows its mesh's counts below them.
 */
#include "TorusTab.h"

#include "PanelRows.h"

namespace trefoil::panel {

void torusTab(TorusSettings& t) {
    if (!beginTable("torus", 1)) {
        return;
    }
    singleRow("major radius", RADIUS_TIP, [&] { radiusSlider(t.majorRadius, RADIUS_SLIDER_MAX); });
    singleRow("minor radius", RADIUS_TIP, [&] { radiusSlider(t.minorRadius, RADIUS_SLIDER_MAX); });
    singleRow("sectors", SECTORS_TIP, [&] { countSlider(t.sectors, TORUS_SECTORS_RANGE); });
    singleRow("sides", SECTORS_TIP, [&] { countSlider(t.sides, TORUS_SIDES_RANGE); });
    singleRow("smooth shading", nullptr, [&] { ImGui::Checkbox("##smooth", &t.smooth); });
    singleRow("up axis", UP_AXIS_TIP, [&] { upAxisCombo(t.upAxis); });
    // This is the mesh, not the settings: a parameter named torus, as in the header, would hide
    // it. The counts are read from the mesh as it stands now.
    countRows(torus);
    ImGui::EndTable();
}

} // namespace trefoil::panel
