#include <trefoilknots/app/ParameterPanel.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Input.h>
#include <trefoilknots/app/PanelSettings.h>
#include <trefoilknots/app/SceneRenderer.h>

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cfloat>

namespace trefoil {

ParameterPanel parameterPanel;

namespace {

constexpr float PANEL_WIDTH = 470;
constexpr float PANEL_HEIGHT = 310;
constexpr float PANEL_MARGIN = 8;
constexpr float PANEL_TOP = 28; // below the frame-rate line
constexpr float LABEL_COLUMN_WIDTH = 110;
constexpr float RADIUS_SLIDER_MIN = 0.05f;
constexpr float RADIUS_SLIDER_MAX = 3.0f;
constexpr float TUBE_RADIUS_SLIDER_MAX = 1.0f;

// Counts are clamped while typed as well (Ctrl+click); the radii are not, so that any radius the
// meshes take can be typed in.
constexpr ImGuiSliderFlags COUNT_FLAGS = ImGuiSliderFlags_AlwaysClamp;

// Starts a table row with the label in the first column. The label also keeps the row's widgets
// apart from the other rows' ones, which have the same names; endRow ends that.
void beginRow(const char* label) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    ImGui::PushID(label);
}

void endRow() {
    ImGui::PopID();
}

// Moves to value column `column` (1-based) and makes the next widget fill it; the id keeps the
// columns' widgets of one row apart.
void beginCell(int column) {
    ImGui::TableSetColumnIndex(column);
    ImGui::PushID(column);
    ImGui::SetNextItemWidth(-FLT_MIN);
}

bool beginTable(const char* id, int valueColumns) {
    if (!ImGui::BeginTable(id, valueColumns + 1, ImGuiTableFlags_SizingStretchSame)) {
        return false;
    }
    ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, LABEL_COLUMN_WIDTH);
    return true;
}

// One row with one widget per knot: the left (flat) knot's, then the middle and right one's.
template <typename Widget> void knotRow(const char* label, PanelSettings& s, Widget widget) {
    beginRow(label);
    KnotSettings* knots[2] = {&s.flatKnot, &s.smoothKnot};
    for (int i = 0; i < 2; ++i) {
        beginCell(i + 1);
        widget(*knots[i]);
        ImGui::PopID();
    }
    endRow();
}

// One row with one widget.
template <typename Widget> void singleRow(const char* label, Widget widget) {
    beginRow(label);
    beginCell(1);
    widget();
    ImGui::PopID();
    endRow();
}

void radiusSlider(float& radius, float max) {
    ImGui::SliderFloat("##radius", &radius, RADIUS_SLIDER_MIN, max, "%.3f");
}

void countSlider(int& count, const CountRange& range) {
    ImGui::SliderInt("##count", &count, range.min, range.max, "%d", COUNT_FLAGS);
}

// Axes are 1 X, 2 Y, 3 Z; the combo counts from 0.
void upAxisCombo(int& axis) {
    int index = axis - 1;
    if (ImGui::Combo("##axis", &index, "X\0Y\0Z\0")) {
        axis = index + 1;
    }
}

void knotTable(PanelSettings& s) {
    if (!beginTable("knots", 2)) {
        return;
    }
    ImGui::TableSetupColumn("left knot");
    ImGui::TableSetupColumn("middle and right");
    ImGui::TableHeadersRow();
    knotRow("major radius", s,
            [](KnotSettings& k) { radiusSlider(k.majorRadius, RADIUS_SLIDER_MAX); });
    knotRow("minor radius", s,
            [](KnotSettings& k) { radiusSlider(k.minorRadius, RADIUS_SLIDER_MAX); });
    knotRow("tube radius", s,
            [](KnotSettings& k) { radiusSlider(k.tubeRadius, TUBE_RADIUS_SLIDER_MAX); });
    knotRow("leaves", s, [](KnotSettings& k) { countSlider(k.leaves, KNOT_LEAVES_RANGE); });
    knotRow("sectors", s, [](KnotSettings& k) { countSlider(k.sectors, KNOT_SECTORS_RANGE); });
    knotRow("sides", s, [](KnotSettings& k) { countSlider(k.sides, KNOT_SIDES_RANGE); });
    knotRow("smooth shading", s, [](KnotSettings& k) { ImGui::Checkbox("##smooth", &k.smooth); });
    knotRow("tube mode", s,
            [](KnotSettings& k) { ImGui::Combo("##tube", &k.tubeMode, "Project\0Transform\0"); });
    knotRow("up axis", s, [](KnotSettings& k) { upAxisCombo(k.upAxis); });
    knotRow("inside out", s, [](KnotSettings& k) { ImGui::Checkbox("##inside", &k.insideOut); });
    ImGui::EndTable();
}

void torusTable(TorusSettings& t) {
    if (!beginTable("torus", 1)) {
        return;
    }
    singleRow("major radius", [&] { radiusSlider(t.majorRadius, RADIUS_SLIDER_MAX); });
    singleRow("minor radius", [&] { radiusSlider(t.minorRadius, RADIUS_SLIDER_MAX); });
    singleRow("sectors", [&] { countSlider(t.sectors, TORUS_SECTORS_RANGE); });
    singleRow("sides", [&] { countSlider(t.sides, TORUS_SIDES_RANGE); });
    singleRow("smooth shading", [&] { ImGui::Checkbox("##smooth", &t.smooth); });
    singleRow("up axis", [&] { upAxisCombo(t.upAxis); });
    ImGui::EndTable();
}

void sceneTable(SceneSettings& scene) {
    if (!beginTable("scene", 1)) {
        return;
    }
    singleRow("fill mode",
              [&] { ImGui::Combo("##fill", &scene.fillMode, "filled\0lines\0points\0"); });
    singleRow("torus shown", [&] { ImGui::Checkbox("##torus", &scene.showTorus); });
    // Dragged like the scene itself: one degree per screen unit.
    singleRow("turn about X",
              [&] { ImGui::DragFloat("##x", &scene.modelAngleX, 1, 0, 0, "%.1f deg"); });
    singleRow("turn about Y",
              [&] { ImGui::DragFloat("##y", &scene.modelAngleY, 1, 0, 0, "%.1f deg"); });
    singleRow("distance",
              [&] { ImGui::DragFloat("##distance", &scene.viewDistance, 0.05f, 0, 0, "%.2f"); });
    ImGui::EndTable();
}

// The panel's window, laid out from `s`; the widgets write the user's changes into it.
void layOut(PanelSettings& s, bool& shown) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x - PANEL_WIDTH - PANEL_MARGIN, PANEL_TOP),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(PANEL_WIDTH, PANEL_HEIGHT), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Parameters (P)", &shown) && ImGui::BeginTabBar("groups")) {
        if (ImGui::BeginTabItem("Knots")) {
            knotTable(s);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Torus")) {
            torusTable(s.torus);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Scene")) {
            sceneTable(s.scene);
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

} // namespace

void ParameterPanel::toggle() {
    shown = !shown;
}

bool ParameterPanel::wantsMouse() const {
    return shown && created && ImGui::GetIO().WantCaptureMouse;
}

bool ParameterPanel::wantsKeyboard() const {
    return shown && created && ImGui::GetIO().WantTextInput;
}

void ParameterPanel::create() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the program writes no files
    io.LogFilename = nullptr;
    // A drag on the panel's body is neither the scene's nor a move of the panel.
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    ImGui::StyleColorsDark();
    ImGui_ImplGlfw_InitForOpenGL(appState.window, true);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    created = true;
}

void ParameterPanel::update() {
    if (!shown) {
        if (drawnLastFrame) {
            // The panel may have left a resize or text cursor; the scene has the plain arrow.
            glfwSetCursor(appState.window, nullptr);
            drawnLastFrame = false;
        }
        return;
    }
    if (!created) {
        create();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    frameStarted = true;

    PanelSettings settings = PanelSettings::capture(flatKnot, smoothKnot, torus, appState);
    layOut(settings, shown);
    applySettings(settings);
}

void ParameterPanel::applySettings(const PanelSettings& settings) {
    const AppliedChanges changes = settings.applyTo(flatKnot, smoothKnot, torus, appState);
    if (changes.fillMode) {
        applyFillMode(appState.fillMode);
    }
    if (changes.torus || changes.flatKnot || changes.smoothKnot) {
        uploadMeshes(changes.torus, changes.flatKnot, changes.smoothKnot);
    }
}

void ParameterPanel::render() {
    if (!frameStarted) {
        return;
    }
    frameStarted = false;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    drawnLastFrame = true;
}

void ParameterPanel::shutdown() {
    if (created) {
        if (frameStarted) {
            ImGui::EndFrame();
            frameStarted = false;
        }
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
    }
    created = false;
    shown = false;
    drawnLastFrame = false;
}

} // namespace trefoil
