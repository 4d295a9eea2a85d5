#include <trefoilknots/app/ParameterPanel.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/MeshFileExport.h>
#include <trefoilknots/app/Screenshot.h>
#include <trefoilknots/gl/GlDialect.h>

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>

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

constexpr char TYPE_HINT[] = "Drag, or Ctrl+click to type a value: Enter takes it, Esc "
                             "cancels.";
constexpr char RADIUS_TIP[] = "Drag, or Ctrl+click to type a value: Enter takes it, Esc "
                              "cancels.\nAny finite value above 0 that leaves the mesh finite.";
constexpr char SECTORS_TIP[] =
    "Sectors: how many rings are set along the path, the resolution along the tube.\n"
    "Sides: how many points each ring has, the resolution around the tube.\n"
    "Ctrl+click to type a value.";
constexpr char TUBE_MODE_TIP[] =
    "How each ring is turned as it follows the path.\n"
    "Project: each ring is the one before, slid along the path onto the next plane across it,\n"
    "with the twist left when the tube closes spread over all rings.\n"
    "Transform: each ring is placed on its own, in the frame of the path's tangent there.";
constexpr char UP_AXIS_TIP[] = "The axis the mesh's own Z axis is turned onto: the knot's lobes "
                               "lie across it.\nOnly a turn of the mesh: no rebuild.";
constexpr char LEAVES_TIP[] = "The number of lobes of the knot. N steps both knots through 2..10.";
constexpr char INSIDE_OUT_TIP[] = "Normals negated and the winding reversed, as Space does: the "
                                  "lighting and the culling see the inside.";
constexpr char LINK_TIP[] = "When ticked, an edit of one knot's value is made to the other knot "
                            "too, as N does to the leaves.";
constexpr char COUNTS_TIP[] = "Vertices stored, triangle indices (three per triangle) and "
                              "triangles of the mesh as drawn now.";

// The program's callbacks, which the backend calls from its own, and the backend's, which see
// an event only while the panel is shown. A release always reaches the backend, so that it does
// not hold a key or button down that came up while the panel was hidden.
struct Callbacks {
    GLFWmousebuttonfun mouseButton = nullptr;
    GLFWkeyfun key = nullptr;
    GLFWcharfun character = nullptr;
    GLFWscrollfun scroll = nullptr;
};
Callbacks programCallbacks;
Callbacks backendCallbacks;

void filteredMouseButton(GLFWwindow* w, int button, int action, int mods) {
    if (parameterPanel.isShown() || action == GLFW_RELEASE) {
        backendCallbacks.mouseButton(w, button, action, mods);
    } else if (programCallbacks.mouseButton) {
        programCallbacks.mouseButton(w, button, action, mods);
    }
}

void filteredKey(GLFWwindow* w, int key, int scancode, int action, int mods) {
    if (parameterPanel.isShown() || action == GLFW_RELEASE) {
        backendCallbacks.key(w, key, scancode, action, mods);
    } else if (programCallbacks.key) {
        programCallbacks.key(w, key, scancode, action, mods);
    }
}

void filteredCharacter(GLFWwindow* w, unsigned int c) {
    if (parameterPanel.isShown()) {
        backendCallbacks.character(w, c);
    } else if (programCallbacks.character) {
        programCallbacks.character(w, c);
    }
}

void filteredScroll(GLFWwindow* w, double x, double y) {
    if (parameterPanel.isShown()) {
        backendCallbacks.scroll(w, x, y);
    } else if (programCallbacks.scroll) {
        programCallbacks.scroll(w, x, y);
    }
}

// The callbacks installed now, left installed.
Callbacks installedCallbacks(GLFWwindow* w) {
    Callbacks c;
    c.mouseButton = glfwSetMouseButtonCallback(w, nullptr);
    glfwSetMouseButtonCallback(w, c.mouseButton);
    c.key = glfwSetKeyCallback(w, nullptr);
    glfwSetKeyCallback(w, c.key);
    c.character = glfwSetCharCallback(w, nullptr);
    glfwSetCharCallback(w, c.character);
    c.scroll = glfwSetScrollCallback(w, nullptr);
    glfwSetScrollCallback(w, c.scroll);
    return c;
}

void tooltip(const char* text) {
    if (text && ImGui::IsItemHovered()) {
        ImGui::SetTooltip("%s", text);
    }
}

// Starts a table row with the label in the first column, which shows the row's tooltip when the
// pointer rests on it (a tooltip on the widget would cover the scene while one drags). The
// label also keeps the row's widgets
// apart from the other rows' ones, which have the same names; endRow ends that.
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
template <typename Widget>
void knotRow(const char* label, const char* tip, PanelSettings& s, Widget widget) {
    beginRow(label, tip);
    KnotSettings* knots[2] = {&s.flatKnot, &s.smoothKnot};
    for (int i = 0; i < 2; ++i) {
        beginCell(i + 1);
        widget(*knots[i]);
        ImGui::PopID();
    }
    endRow();
}

// One row with one widget.
template <typename Widget> void singleRow(const char* label, const char* tip, Widget widget) {
    beginRow(label, tip);
    beginCell(1);
    widget();
    ImGui::PopID();
    endRow();
}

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

// Axes are 1 X, 2 Y, 3 Z; the combo counts from 0.
void upAxisCombo(int& axis) {
    int index = axis - 1;
    if (ImGui::Combo("##axis", &index, "X\0Y\0Z\0")) {
        axis = index + 1;
    }
}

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

void knotTable(PanelSettings& s, bool& linked) {
    if (!beginTable("knots", 2)) {
        return;
    }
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
    knotRow("tube mode", TUBE_MODE_TIP, s,
            [](KnotSettings& k) { ImGui::Combo("##tube", &k.tubeMode, "Project\0Transform\0"); });
    knotRow("up axis", UP_AXIS_TIP, s, [](KnotSettings& k) { upAxisCombo(k.upAxis); });
    knotRow("inside out", INSIDE_OUT_TIP, s,
            [](KnotSettings& k) { ImGui::Checkbox("##inside", &k.insideOut); });
    countRows(flatKnot, smoothKnot);
    ImGui::EndTable();
}

void torusTable(TorusSettings& t) {
    if (!beginTable("torus", 1)) {
        return;
    }
    singleRow("major radius", RADIUS_TIP, [&] { radiusSlider(t.majorRadius, RADIUS_SLIDER_MAX); });
    singleRow("minor radius", RADIUS_TIP, [&] { radiusSlider(t.minorRadius, RADIUS_SLIDER_MAX); });
    singleRow("sectors", SECTORS_TIP, [&] { countSlider(t.sectors, TORUS_SECTORS_RANGE); });
    singleRow("sides", SECTORS_TIP, [&] { countSlider(t.sides, TORUS_SIDES_RANGE); });
    singleRow("smooth shading", nullptr, [&] { ImGui::Checkbox("##smooth", &t.smooth); });
    singleRow("up axis", UP_AXIS_TIP, [&] { upAxisCombo(t.upAxis); });
    countRows(torus);
    ImGui::EndTable();
}

void sceneTable(SceneSettings& scene) {
    if (!beginTable("scene", 1)) {
        return;
    }
    singleRow("fill mode", "As D steps it: filled, lines, points.",
              [&] { ImGui::Combo("##fill", &scene.fillMode, "filled\0lines\0points\0"); });
    singleRow("torus shown", "As T toggles it.",
              [&] { ImGui::Checkbox("##torus", &scene.showTorus); });
    // Dragged like the scene itself: one degree per screen unit.
    singleRow("turn about X", TYPE_HINT,
              [&] { dragField("##x", scene.modelAngleX, 1, "%.1f deg"); });
    singleRow("turn about Y", TYPE_HINT,
              [&] { dragField("##y", scene.modelAngleY, 1, "%.1f deg"); });
    singleRow("distance", TYPE_HINT,
              [&] { dragField("##distance", scene.viewDistance, 0.05f, "%.2f"); });
    ImGui::EndTable();
}

void tubeTable(ViewSettings& v) {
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

// The export tab's choices; the file name follows the mesh and the format until it is typed.
struct ExportChoice {
    int mesh = 1; // the middle and right knot
    int format = 0;
    char fileName[512] = "";
    bool nameTyped = false;
    std::string result;
};
ExportChoice exportChoice;

void defaultExportName(ExportChoice& c) {
    std::snprintf(c.fileName, sizeof c.fileName, "%s%s", EXPORT_MESH_NAMES[c.mesh],
                  EXPORT_FORMAT_EXTENSIONS[c.format]);
}

void exportTab() {
    ExportChoice& c = exportChoice;
    if (!c.nameTyped) {
        defaultExportName(c);
    }
    if (!beginTable("export", 1)) {
        return;
    }
    singleRow("mesh", nullptr, [&] {
        ImGui::Combo("##mesh", &c.mesh, "left knot\0middle and right knot\0torus\0");
    });
    singleRow("format", "OBJ text, binary PLY, binary STL or glTF binary (GLB).",
              [&] { ImGui::Combo("##format", &c.format, "OBJ\0PLY\0STL\0GLB\0"); });
    singleRow("file", "Relative to the folder the program runs in. Replaced whole if it exists.",
              [&] {
                  if (ImGui::InputText("##file", c.fileName, sizeof c.fileName)) {
                      c.nameTyped = true;
                  }
              });
    ImGui::EndTable();
    if (ImGui::Button("Export")) {
        c.result = exportMesh(static_cast<ExportMesh>(c.mesh), static_cast<MeshFormat>(c.format),
                              c.fileName);
    }
    ImGui::TextWrapped("%s", c.result.c_str());
}

// Keeps the panel's window inside the display: after a resize it may lie beyond the new edges,
// where neither P nor a drag could reach it. Where it does not fit, its top-left corner shows.
// The place the user left it at is kept apart from the place it is pushed to, so that a window
// that grows again gets the panel back where it was.
struct Placement {
    ImVec2 wanted{-1, -1};  // the panel's own place, before any push; negative: not known yet
    ImVec2 placed{-1, -1};  // where it was last put
    ImVec2 display{-1, -1}; // the display it was put in
};
Placement placement;

void keepInside(const ImVec2& display) {
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    Placement& p = placement;
    // A move to a place inside a display of the same size is the user's, by the title bar.
    // ImGui itself pulls a window that lies outside a smaller display partly into it, every
    // frame: that is no new place.
    const bool sameDisplay = display.x == p.display.x && display.y == p.display.y;
    const bool fits =
        pos.x >= 0 && pos.y >= 0 && pos.x + size.x <= display.x && pos.y + size.y <= display.y;
    const bool moved = pos.x != p.placed.x || pos.y != p.placed.y;
    if (p.wanted.x < 0 || (sameDisplay && fits && moved)) {
        p.wanted = pos;
    }
    const ImVec2 inside(std::clamp(p.wanted.x, 0.0f, std::max(0.0f, display.x - size.x)),
                        std::clamp(p.wanted.y, 0.0f, std::max(0.0f, display.y - size.y)));
    if (inside.x != pos.x || inside.y != pos.y) {
        ImGui::SetWindowPos(inside);
    }
    p.placed = inside;
    p.display = display;
}

bool linkedKnots = false;

} // namespace

void ParameterPanel::layOut(PanelSettings& s, bool& shown) {
    bool& linked = linkedKnots;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x - PANEL_WIDTH - PANEL_MARGIN, PANEL_TOP),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(PANEL_WIDTH, PANEL_HEIGHT), ImGuiCond_FirstUseEver);
    const bool open = ImGui::Begin("Parameters (P)", &shown);
    keepInside(display);
    if (open && ImGui::BeginTabBar("groups")) {
        // Which tab the reset button at the tab bar's end resets: the one open this frame.
        void (PanelSettings::*reset)() = nullptr;
        if (ImGui::BeginTabItem("Knots")) {
            reset = &PanelSettings::resetKnots;
            const PanelSettings before = s;
            knotTable(s, linked);
            if (linked) {
                s.linkKnots(before);
            }
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Torus")) {
            reset = &PanelSettings::resetTorus;
            torusTable(s.torus);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Scene")) {
            reset = &PanelSettings::resetScene;
            sceneTable(s.scene);
            if (ImGui::Button("Screenshot (F12)")) {
                requestScreenshot();
            }
            tooltip("Writes the window's picture, without this panel, to knots-NNN.png in the "
                    "folder the program runs in; an existing file is never replaced.");
            ImGui::TextWrapped("%s", lastScreenshotResult().c_str());
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Export")) {
            exportTab();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Tube")) {
            reset = &PanelSettings::resetTubeViews;
            tubeTable(s.scene.views);
            ImGui::EndTabItem();
        }
        // At the end of the tab bar, so that they are there whatever the tab has scrolled to.
        if (ImGui::TabItemButton("Reset view", ImGuiTabItemFlags_Trailing)) {
            s.resetView();
        }
        tooltip("Back to the starting turn and distance of the scene; the rest stays.");
        if (ImGui::TabItemButton("Reset tab", ImGuiTabItemFlags_Trailing) && reset) {
            (s.*reset)();
        }
        tooltip("Back to the starting values of this tab's rows.");
        ImGui::EndTabBar();
    }
    ImGui::End();
}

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
    io.IniFilename = nullptr; // the program writes no files of its own accord
    io.LogFilename = nullptr;
    // A drag on the panel's body is neither the scene's nor a move of the panel.
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    ImGui::StyleColorsDark();
    GLFWwindow* const w = appState.window;
    programCallbacks = installedCallbacks(w);
    ImGui_ImplGlfw_InitForOpenGL(w, true);
    // In front of the backend's: it records every press for its next frame, and no frame runs
    // while the panel is hidden, so a click made then would land on the panel when it shows.
    backendCallbacks = installedCallbacks(w);
    glfwSetMouseButtonCallback(w, filteredMouseButton);
    glfwSetKeyCallback(w, filteredKey);
    glfwSetCharCallback(w, filteredCharacter);
    glfwSetScrollCallback(w, filteredScroll);
    ImGui_ImplOpenGL3_Init(gl::panelGlslVersion());
    created = true;
}

AppliedChanges ParameterPanel::update() {
    if (!shown) {
        if (drawnLastFrame) {
            // The panel may have left a resize or text cursor; the scene has the plain arrow.
            glfwSetCursor(appState.window, nullptr);
            drawnLastFrame = false;
        }
        return {};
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
    return settings.applyTo(flatKnot, smoothKnot, torus, appState);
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
    placement = Placement();
}

} // namespace trefoil
