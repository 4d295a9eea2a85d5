/*
 * Keeps the list of controls in one constant array and serves it twice: as a span for callers that
 * want the rows, and as a two-column ImGui table. Both walk the same array in the same order, so a
 * row added or moved there changes both without further edits.
 */
#include "HelpTab.h"

#include "PanelRows.h"

#include <iterator>

namespace trefoil::panel {

namespace {

constexpr HelpRow ROWS[] = {
    {"left drag", "Turns the scene: one degree per screen unit, across about X and Y."},
    {"right drag", "Down brings the scene nearer, up moves it away."},
    {"Esc", "Closes the program; with a list of the panel open, or a value being typed, only "
            "closes the list or cancels the typing."},
    {"Space", "Turns both knots inside out (again: back): the lighting sees the inside."},
    {"D", "Fill mode: filled, lines, points."},
    {"N", "Leaves of both knots: 3, 4, ..., 10, 2, ..."},
    {"T", "Shows or hides the translucent torus."},
    {"P", "Shows or hides this panel."},
    {"F12", "Writes the window's picture, without the panel, to knots-NNN.png in the folder the "
            "program runs in; an existing file is never replaced."},
    {"drop a file", "A PNG dropped on the window becomes the right knot's texture; a lesson "
                    "file (.json) puts the program in the state it holds."},
    {"panel: drag", "A slider or a drag field: changes its value. The title bar: moves the "
                    "panel."},
    {"panel: Ctrl+click", "On a slider or a drag field: type a value; Enter takes it, Esc "
                          "cancels."},
    {"panel: wheel", "Scrolls the rows of the open tab; the tabs stay."},
    {"panel: rest", "Resting the pointer on a row's name explains the row."},
};

} // namespace

// The span points into the constant array, which lasts as long as the program, so callers may keep
// it; nothing is copied.
std::span<const HelpRow> helpRows() {
    return ROWS;
}

void helpTab() {
    if (!ImGui::BeginTable("help", 2, ImGuiTableFlags_SizingStretchProp)) {
        return;
    }
    // Only the first column gets a fixed width, 120; the second follows the table's stretch policy
    // and takes the remaining width, at which its text wraps.
    ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 120);
    for (const HelpRow& row : ROWS) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(row.input);
        ImGui::TableSetColumnIndex(1);
        // TextWrapped takes a format string, so the text goes in through "%s": a percent sign in a
        // row would otherwise be read as a conversion.
        ImGui::TextWrapped("%s", row.effect);
    }
    ImGui::EndTable();
}

} // namespace trefoil::panel
