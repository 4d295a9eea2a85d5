#pragma once

#include <trefoilknots/app/PanelSettings.h>

#include <imgui.h>

#include <string>

// The pieces every tab of the parameter panel is built from: a table with a label column, rows
// whose label carries the tooltip, cells that fill their column, and the sliders, fields and
// combos more than one tab shows. ImGui frame only; no GL.
namespace trefoil::panel {

// Tooltips shared by rows of several tabs.
extern const char* const TYPE_HINT;
extern const char* const RADIUS_TIP;
extern const char* const SECTORS_TIP;
extern const char* const UP_AXIS_TIP;
extern const char* const COUNTS_TIP;

// Slider ends of the radii; values beyond them can be typed.
constexpr float RADIUS_SLIDER_MIN = 0.05f;
constexpr float RADIUS_SLIDER_MAX = 3.0f;
constexpr float TUBE_RADIUS_SLIDER_MAX = 1.0f;

// The panel's font size at a content scale of 1 (ImGui's own font), and the scale of the panel
// now: the font is made at create time for the window's content scale, so every size of the
// panel follows from it, and a context without that font (a test's) lays out at scale 1.
constexpr float BASE_FONT_SIZE = 13;
inline float scale() {
    return ImGui::GetFontSize() / BASE_FONT_SIZE;
}

// Shows `text` (none when null) while the pointer rests on the last item.
void tooltip(const char* text);

// A table with the label column and `valueColumns` value columns of equal width. False when
// ImGui skips it (then no EndTable).
bool beginTable(const char* id, int valueColumns);

// Starts a table row with the label in the first column, which shows the row's tooltip when the
// pointer rests on it (a tooltip on the widget would cover the scene while one drags). The
// label also keeps the row's widgets apart from the other rows' ones, which have the same names;
// endRow ends that.
void beginRow(const char* label, const char* tip);
void endRow();

// Moves to value column `column` (1-based) and makes the next widget fill it; the id it pushes
// keeps the columns' widgets of one row apart, and the caller pops it after the widget.
void beginCell(int column);

// One row with one widget.
template <typename Widget> void singleRow(const char* label, const char* tip, Widget widget) {
    beginRow(label, tip);
    beginCell(1);
    widget();
    ImGui::PopID();
    endRow();
}

// Sliders and fields whose value changes only once what is typed into them (Ctrl+click) is
// finished: Enter or a click elsewhere takes it, Esc keeps the value from before.
void radiusSlider(float& radius, float max);
void countSlider(int& count, const CountRange& range);
void dragField(const char* id, float& value, float speed, const char* format);
void floatSlider(const char* id, float& value, float min, float max, const char* format,
                 ImGuiSliderFlags flags = 0);

// A colour's red, green and blue as three fields (drag each, or click the swatch for a picker);
// its alpha is left alone.
void colourEdit(const char* id, Vec4& colour);

// A text field of several lines that grows with what is typed into it; true when it changed.
bool multilineText(const char* id, std::string& text, const ImVec2& size);

// The up axis, 1 X, 2 Y, 3 Z.
void upAxisCombo(int& axis);

// The three counts of each mesh given, one row each, one column per mesh.
template <typename... Mesh> void countRows(const Mesh&... meshes) {
    beginRow("vertices", COUNTS_TIP);
    int column = 0;
    ((ImGui::TableSetColumnIndex(++column), ImGui::Text("%u", meshes.getVertexCount())), ...);
    endRow();
    beginRow("indices", COUNTS_TIP);
    column = 0;
    ((ImGui::TableSetColumnIndex(++column), ImGui::Text("%u", meshes.getIndexCount())), ...);
    endRow();
    beginRow("triangles", COUNTS_TIP);
    column = 0;
    ((ImGui::TableSetColumnIndex(++column), ImGui::Text("%u", meshes.getIndexCount() / 3)), ...);
    endRow();
}

} // namespace trefoil::panel
