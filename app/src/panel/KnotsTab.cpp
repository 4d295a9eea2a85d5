/*
 * Draws both knots' settings side by side and, while the link is ticked, carries an edit of one
 * over to the other. Each frame the settings are copied first, the table's widgets then change
 * them in place, and linkKnots gets the copy to compare with. The link's state lives here between
 * frames, while the knots' values belong to the caller.
 */
#include "KnotsTab.h"

#include "PanelRows.h"

namespace trefoil::panel {

namespace {

constexpr char TUBE_MODE_TIP[] =
    "How each ring is turned as it follows the path.\n"
    "Project: each ring is the one before, slid along the path onto the next plane across it,\n"
    "with the twist left when the tube closes spread over all rings.\n"
    "Transform: each ring is placed on its own, in the frame of the path's tangent there.";
constexpr char LEAVES_TIP[] = "The number of lobes of the knot. N steps both knots through 2..10.";
constexpr char INSIDE_OUT_TIP[] = "Normals negated and the winding reversed, as Space does: the "
                                  "lighting and the culling see the inside.";
constexpr char LINK_TIP[] = "When ticked, an edit of one knot's value is made to the other knot "
                            "too, as N does to the leaves.";

// ImGui stores no checkbox value, so the tick has to outlive the frame here.
bool linkedKnots = false;

// One row with one widget per knot: the left (flat) knot's, then the middle and right one's.
template <typename Widget>
void knotRow(const char* label, const char* tip, PanelSettings& s, Widget widget) {
    beginRow(label, tip);
    KnotSettings* knots[2] = {&s.flatKnot, &s.smoothKnot};
    for (int i = 0; i < 2; ++i) {
        // Column 0 holds the label, so knot 0 goes to cell 1 and knot 1 to cell 2. Both cells run
        // the same widget with the same label, such as "##smooth", so each needs an ID scope of
        // its own, closed by the PopID below; without it the two would clash.
        beginCell(i + 1);
        widget(*knots[i]);
        ImGui::PopID();
    }
    endRow();
}

void knotTable(PanelSettings& s, bool& linked) {
    if (!beginTable("knots", 2)) {
        return;
    }
    // TableSetupColumn fills columns in order, so these names reach columns 1 and 2, where the
    // header loop reads them back, only because the label column is already declared by then.
    ImGui::TableSetupColumn("left knot");
    ImGui::TableSetupColumn("middle and right");
    // The header row, with the link in the label column, where it shows whatever the table
    // has scrolled to.
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
    ImGui::TableSetColumnIndex(0);
    ImGui::Checkbox("link both", &linked);
    tooltip(LINK_TIP);
    for (int column = 1; column <= 2; ++column) {
        ImGui::TableSetColumnIndex(column);
        ImGui::TableHeader(ImGui::TableGetColumnName(column));
    }
    knotRow("major radius", RADIUS_TIP, s,
            [](KnotSettings& k) { radiusSlider(k.majorRadius, RADIUS_SLIDER_MAX); });
    knotRow("minor radius", RADIUS_TIP, s,
            [](KnotSettings& k) { radiusSlider(k.minorRadius, RADIUS_SLIDER_MAX); });
    knotRow("tube radius", RADIUS_TIP, s,
            [](KnotSettings& k) { radiusSlider(k.tubeRadius, TUBE_RADIUS_SLIDER_MAX); });
    knotRow("leaves", LEAVES_TIP, s,
            [](KnotSettings& k) { countSlider(k.leaves, KNOT_LEAVES_RANGE); });
    knotRow("sectors", SECTORS_TIP, s,
            [](KnotSettings& k) { countSlider(k.sectors, KNOT_SECTORS_RANGE); });
    knotRow("sides", SECTORS_TIP, s,
            [](KnotSettings& k) { countSlider(k.sides, KNOT_SIDES_RANGE); });
    knotRow("smooth shading", nullptr, s,
            [](KnotSettings& k) { ImGui::Checkbox("##smooth", &k.smooth); });
    // The combo's index is stored as it is, 0 for Project and 1 for Transform, so reordering the
    // entries would change what a stored tubeMode means.
    knotRow("tube mode", TUBE_MODE_TIP, s,
            [](KnotSettings& k) { ImGui::Combo("##tube", &k.tubeMode, "Project\0Transform\0"); });
    knotRow("up axis", UP_AXIS_TIP, s, [](KnotSettings& k) { upAxisCombo(k.upAxis); });
    knotRow("inside out", INSIDE_OUT_TIP, s,
            [](KnotSettings& k) { ImGui::Checkbox("##inside", &k.insideOut); });
    // The counts are read from flatKnot and smoothKnot themselves, not from the settings edited in
    // the rows above.
    countRows(flatKnot, smoothKnot);
    ImGui::EndTable();
}

} // namespace

void knotsTab(PanelSettings& s) {
    // Must be taken before any widget runs. If the left knot's leaves go from 3 to 5, this copy
    // still says 3 while s says 5, which shows which knot was edited.
    const PanelSettings before = s;
    knotTable(s, linkedKnots);
    if (linkedKnots) {
        s.linkKnots(before);
    }
}

} // namespace trefoil::panel
