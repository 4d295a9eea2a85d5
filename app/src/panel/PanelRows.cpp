#include "PanelRows.h"

#include <cfloat>

namespace trefoil::panel {

const char* const TYPE_HINT = "Drag, or Ctrl+click to type a value: Enter takes it, Esc "
                              "cancels.";
const char* const RADIUS_TIP = "Drag, or Ctrl+click to type a value: Enter takes it, Esc "
                               "cancels.\nAny finite value above 0 that leaves the mesh finite.";
const char* const SECTORS_TIP =
    "Sectors: how many rings are set along the path, the resolution along the tube.\n"
    "Sides: how many points each ring has, the resolution around the tube.\n"
    "Ctrl+click to type a value.";
const char* const UP_AXIS_TIP = "The axis the mesh's own Z axis is turned onto: the knot's lobes "
                                "lie across it.\nOnly a turn of the mesh: no rebuild.";
const char* const COUNTS_TIP = "Vertices stored, triangle indices (three per triangle) and "
                               "triangles of the mesh as drawn now.";

namespace {

constexpr float LABEL_COLUMN_WIDTH = 110;

// Counts are clamped while typed as well (Ctrl+click); the radii are not, so that any radius the
// meshes take can be typed in.
constexpr ImGuiSliderFlags COUNT_FLAGS = ImGuiSliderFlags_AlwaysClamp;

// ImGui applies what is typed into a slider or drag field (Ctrl+click) at every keystroke, so
// "1e39" would pass through 1e3 and "720" through 7 on their way. The mesh and the scene keep
// the value from before the typing until Enter or a click elsewhere ends it, and then take the
// whole value typed (or refuse it and keep the one before); Esc keeps the one before.
struct Typing {
    ImGuiID id = 0; // the field being typed into; 0: none
    double value = 0;
};
Typing typing;

template <typename T, typename Widget>
void heldWhileTyped(const char* id, T& value, Widget widget) {
    const ImGuiID field = ImGui::GetID(id);
    const T before = value;
    widget();
    const bool changed = !(value == before); // NaN typed differs from everything
    if (ImGui::IsItemActive() && ImGui::GetIO().WantTextInput) {
        if (typing.id != field) {
            typing = {field, static_cast<double>(before)};
        }
        if (changed) {
            typing.value = static_cast<double>(value);
        }
        value = before;
    } else if (typing.id == field) {
        typing.id = 0;
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
            value = before;
        } else if (!changed) {
            value = static_cast<T>(typing.value);
        }
    }
}

} // namespace

void tooltip(const char* text) {
    if (text && ImGui::IsItemHovered()) {
        ImGui::SetTooltip("%s", text);
    }
}

void beginRow(const char* label, const char* tip) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    tooltip(tip);
    ImGui::PushID(label);
}

void endRow() {
    ImGui::PopID();
}

void beginCell(int column) {
    ImGui::TableSetColumnIndex(column);
    ImGui::PushID(column);
    ImGui::SetNextItemWidth(-FLT_MIN);
}

bool beginTable(const char* id, int valueColumns) {
    if (!ImGui::BeginTable(id, valueColumns + 1, ImGuiTableFlags_SizingStretchSame)) {
        return false;
    }
    ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, LABEL_COLUMN_WIDTH * scale());
    return true;
}

void radiusSlider(float& radius, float max) {
    heldWhileTyped("##radius", radius, [&] {
        ImGui::SliderFloat("##radius", &radius, RADIUS_SLIDER_MIN, max, "%.3f");
    });
}

void countSlider(int& count, const CountRange& range) {
    heldWhileTyped("##count", count, [&] {
        ImGui::SliderInt("##count", &count, range.min, range.max, "%d", COUNT_FLAGS);
    });
}

void dragField(const char* id, float& value, float speed, const char* format) {
    heldWhileTyped(id, value, [&] { ImGui::DragFloat(id, &value, speed, 0, 0, format); });
}

void floatSlider(const char* id, float& value, float min, float max, const char* format,
                 ImGuiSliderFlags flags) {
    heldWhileTyped(id, value, [&] { ImGui::SliderFloat(id, &value, min, max, format, flags); });
}

void colourEdit(const char* id, Vec4& colour) {
    ImGui::ColorEdit3(id, colour.data(), ImGuiColorEditFlags_Float);
}

namespace {
// ImGui asks for room as the text grows; the string's own buffer is handed to it.
int resizeString(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}
} // namespace

bool multilineText(const char* id, std::string& text, const ImVec2& size) {
    return ImGui::InputTextMultiline(id, text.data(), text.capacity() + 1, size,
                                     ImGuiInputTextFlags_CallbackResize |
                                         ImGuiInputTextFlags_AllowTabInput,
                                     resizeString, &text);
}

// The combo counts from 0.
void upAxisCombo(int& axis) {
    int index = axis - 1;
    if (ImGui::Combo("##axis", &index, "X\0Y\0Z\0")) {
        axis = index + 1;
    }
}

} // namespace trefoil::panel
