#pragma once

#include <span>

namespace trefoil::panel {

// One control of the program and what it does.
struct HelpRow {
    const char* input;
    const char* effect;
};

// Every key and mouse control of the window and of the panel, in the order the Help tab lists
// them.
std::span<const HelpRow> helpRows();

// The Help tab ("?" at the tab bar's end): the rows above as a table. ImGui frame only.
void helpTab();

} // namespace trefoil::panel
