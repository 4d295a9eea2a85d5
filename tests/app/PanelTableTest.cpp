#include <trefoilknots/app/ParameterPanel.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/MeshFileExport.h>
#include <trefoilknots/app/PanelSettings.h>
#include <trefoilknots/app/SceneShader.h>

#include "tests/support/TestFolder.h"

#include "app/src/panel/HelpTab.h"
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

// Every value the panel edits, by a name that says where it arrives.
std::map<std::string, double> fieldsOf(const PanelSettings& s) {
    std::map<std::string, double> f;
    const auto knot = [&](const std::string& name, const KnotSettings& k) {
        f[name + ".majorRadius"] = k.majorRadius;
        f[name + ".minorRadius"] = k.minorRadius;
        f[name + ".tubeRadius"] = k.tubeRadius;
        f[name + ".leaves"] = k.leaves;
        f[name + ".sectors"] = k.sectors;
        f[name + ".sides"] = k.sides;
        f[name + ".smooth"] = k.smooth;
        f[name + ".tubeMode"] = k.tubeMode;
        f[name + ".upAxis"] = k.upAxis;
        f[name + ".insideOut"] = k.insideOut;
    };
    knot("flat", s.flatKnot);
    knot("smooth", s.smoothKnot);
    f["torus.majorRadius"] = s.torus.majorRadius;
    f["torus.minorRadius"] = s.torus.minorRadius;
    f["torus.sectors"] = s.torus.sectors;
    f["torus.sides"] = s.torus.sides;
    f["torus.smooth"] = s.torus.smooth;
    f["torus.upAxis"] = s.torus.upAxis;
    f["scene.fillMode"] = s.scene.fillMode;
    f["scene.showTorus"] = s.scene.showTorus;
    f["scene.modelAngleX"] = s.scene.modelAngleX;
    f["scene.modelAngleY"] = s.scene.modelAngleY;
    f["scene.viewDistance"] = s.scene.viewDistance;
    f["views.surface"] = s.scene.views.surface;
    f["views.path"] = s.scene.views.path;
    f["views.rings"] = s.scene.views.rings;
    f["views.normals"] = s.scene.views.normals;
    f["views.seam"] = s.scene.views.seam;
    f["views.wireframe"] = s.scene.views.wireframe;
    f["views.frame"] = s.scene.views.frame;
    f["views.frameKind"] = s.scene.views.frameKind;
    for (int v = 0; v < LINE_VIEW_COUNT; ++v) {
        for (int m = 0; m < VIEW_MESH_COUNT; ++m) {
            f["views.meshes." + std::to_string(v) + "." + std::to_string(m)] =
                s.scene.views.meshes[v][m];
        }
    }
    const auto vec4 = [&](const std::string& name, const Vec4& v) {
        for (int i = 0; i < 4; ++i) {
            f[name + "." + std::to_string(i)] = v[i];
        }
    };
    const LightingSettings& l = s.lighting;
    vec4("light.position", l.light.position);
    vec4("light.ambient", l.light.ambient);
    vec4("light.diffuse", l.light.diffuse);
    vec4("light.specular", l.light.specular);
    for (int p = 0; p < PLACE_COUNT; ++p) {
        const std::string m = "material" + std::to_string(p);
        vec4(m + ".ambient", l.materials[p].ambient);
        vec4(m + ".diffuse", l.materials[p].diffuse);
        vec4(m + ".specular", l.materials[p].specular);
        f[m + ".shininess"] = l.materials[p].shininess;
    }
    f["lighting.ambientTerm"] = l.ambientTerm;
    f["lighting.diffuseTerm"] = l.diffuseTerm;
    f["lighting.specularTerm"] = l.specularTerm;
    f["lighting.highlight"] = l.highlight;
    f["lighting.specularFacingOnly"] = l.specularFacingOnly;
    f["lighting.perVertex"] = l.perVertex;
    f["lighting.shadingView"] = l.shadingView;
    f["texture.filter"] = s.texture.filter;
    f["texture.wrap"] = s.texture.wrap;
    f["texture.coordScale"] = s.texture.coordScale;
    f["texture.showTexture"] = s.texture.showTexture;
    f["camera.fovY"] = s.camera.fovY;
    f["camera.nearPlane"] = s.camera.nearPlane;
    f["camera.farPlane"] = s.camera.farPlane;
    f["camera.orthographic"] = s.camera.orthographic;
    f["camera.depthTest"] = s.camera.depthTest;
    f["camera.cullFaces"] = s.camera.cullFaces;
    f["camera.blending"] = s.camera.blending;
    return f;
}

std::map<std::string, double> changedFields(const PanelSettings& before,
                                            const PanelSettings& after) {
    std::map<std::string, double> changed;
    const auto a = fieldsOf(before);
    for (const auto& [name, value] : fieldsOf(after)) {
        if (a.at(name) != value) {
            changed[name] = value;
        }
    }
    return changed;
}

PanelSettings startSettings() {
    PanelSettings s;
    s.flatKnot = FLAT_KNOT_START;
    s.smoothKnot = SMOOTH_KNOT_START;
    s.torus = TORUS_START;
    s.scene = SCENE_START;
    return s;
}

// The panel in an ImGui context of its own, the mouse given frame by frame, as the program's
// 1500 x 500 window would have it. Window coordinates, y down, as ImGui counts them.
class PanelDriver {
public:
    PanelDriver() : context(ImGui::CreateContext(), &ImGui::DestroyContext) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1500, 500);
        io.DeltaTime = 1.0f / 60;
        io.ConfigWindowsMoveFromTitleBarOnly = true; // as the program sets it
        io.KeyMap[ImGuiKey_Escape] = ESCAPE;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGui::StyleColorsDark();
        settle();
    }

    PanelSettings settings = startSettings();
    bool shown = true;

    static constexpr int ESCAPE = 256; // where the key map puts Esc in KeysDown

    void frame(float x, float y, bool down, float wheel = 0, bool escape = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(x, y);
        io.MouseDown[0] = down;
        io.MouseWheel = wheel;
        io.KeysDown[ESCAPE] = escape;
        ImGui::NewFrame();
        ParameterPanel::layOut(settings, shown);
        ImGui::EndFrame();
    }
    // A few frames with the pointer parked below the panel.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            frame(700, 480, false);
        }
    }
    void click(float x, float y) {
        frame(x, y, false);
        frame(x, y, true);
        frame(x, y, false);
        settle();
    }
    // Esc held for one frame with the pointer parked.
    void escape() {
        frame(700, 480, false, 0, true);
        settle();
    }
    // The wheel turned over x, y: negative scrolls the rows up.
    void scroll(float x, float y, float wheel) {
        frame(x, y, false);
        frame(x, y, false, wheel);
        settle();
    }
    void drag(float x0, float x1, float y) {
        frame(x0, y, false);
        frame(x0, y, true);
        for (int i = 1; i <= 4; ++i) {
            frame(x0 + (x1 - x0) * i / 4, y, true);
        }
        frame(x1, y, false);
        settle();
    }

private:
    std::unique_ptr<ImGuiContext, void (*)(ImGuiContext*)> context;
};

enum class Act { Drag, DragBack, Click, Entry };
constexpr float KNOTS_TAB = 1050, TORUS_TAB = 1100, SCENE_TAB = 1147, TUBE_TAB = 1247, TAB_Y = 64;
// The knots' value columns, and the one column of the other tabs; rows 23 apart.
constexpr float LEFT = 1148, MIDDLE = 1313, SINGLE = 1148;
constexpr float KNOT_ROW0 = 113, TORUS_ROW0 = 90, SCENE_ROW0 = 89, ROW = 23;

struct Case {
    float tab;
    float column;
    float y;
    Act act;
    int entry; // the combo entry chosen, counted from 0
    std::string field;
    double value; // for clicks and combo entries: the value the field must get
};

float knotRow(int i) {
    return KNOT_ROW0 + ROW * i;
}
float torusRow(int i) {
    return TORUS_ROW0 + ROW * i;
}
float sceneRow(int i) {
    return SCENE_ROW0 + ROW * i;
}

// Each row of each column, each combo entry and each checkbox: the one value that changes.
// A value of -1 marks a slider or drag, where only the field that moves is checked.
std::vector<Case> cases() {
    std::vector<Case> c;
    const std::pair<float, const char*> knots[] = {{LEFT, "flat"}, {MIDDLE, "smooth"}};
    for (const auto& [column, knot] : knots) {
        const std::string k = knot;
        const char* sliders[] = {"majorRadius", "minorRadius", "tubeRadius",
                                 "leaves",      "sectors",     "sides"};
        for (int i = 0; i < 6; ++i) {
            c.push_back({KNOTS_TAB, column, knotRow(i), Act::Drag, 0, k + "." + sliders[i], -1});
        }
        const bool startSmooth = k == "smooth";
        c.push_back(
            {KNOTS_TAB, column, knotRow(6), Act::Click, 0, k + ".smooth", startSmooth ? 0.0 : 1.0});
        c.push_back({KNOTS_TAB, column, knotRow(7), Act::Entry, 1, k + ".tubeMode", 1});
        c.push_back({KNOTS_TAB, column, knotRow(8), Act::Entry, 0, k + ".upAxis", 1});
        c.push_back({KNOTS_TAB, column, knotRow(8), Act::Entry, 1, k + ".upAxis", 2});
        c.push_back({KNOTS_TAB, column, knotRow(9), Act::Click, 0, k + ".insideOut", 1});
    }
    const char* torusSliders[] = {"torus.majorRadius", "torus.minorRadius", "torus.sectors",
                                  "torus.sides"};
    for (int i = 0; i < 4; ++i) {
        c.push_back({TORUS_TAB, SINGLE, torusRow(i), Act::Drag, 0, torusSliders[i], -1});
    }
    c.push_back({TORUS_TAB, SINGLE, torusRow(4), Act::Click, 0, "torus.smooth", 0});
    c.push_back({TORUS_TAB, SINGLE, torusRow(5), Act::Entry, 0, "torus.upAxis", 1});
    c.push_back({TORUS_TAB, SINGLE, torusRow(5), Act::Entry, 1, "torus.upAxis", 2});
    c.push_back({SCENE_TAB, SINGLE, sceneRow(0), Act::Entry, 1, "scene.fillMode", 1});
    c.push_back({SCENE_TAB, SINGLE, sceneRow(0), Act::Entry, 2, "scene.fillMode", 2});
    c.push_back({SCENE_TAB, SINGLE, sceneRow(1), Act::Click, 0, "scene.showTorus", 0});
    c.push_back({SCENE_TAB, SINGLE, sceneRow(2), Act::Drag, 0, "scene.modelAngleX", -1});
    c.push_back({SCENE_TAB, SINGLE, sceneRow(3), Act::Drag, 0, "scene.modelAngleY", -1});
    c.push_back({SCENE_TAB, SINGLE, sceneRow(4), Act::Drag, 0, "scene.viewDistance", -1});
    const char* views[] = {"views.surface", "views.path", "views.rings",
                           "views.normals", "views.seam", "views.wireframe"};
    for (int i = 0; i < 6; ++i) {
        // The Tube tab's rows lie as the Scene tab's do; only the surface starts ticked.
        c.push_back({TUBE_TAB, SINGLE, sceneRow(i), Act::Click, 0, views[i], i == 0 ? 0.0 : 1.0});
    }
    c.push_back({TUBE_TAB, SINGLE, sceneRow(6), Act::Click, 0, "views.frame", 1});
    c.push_back({TUBE_TAB, SINGLE, sceneRow(7), Act::Entry, 1, "views.frameKind", 1});
    // Beside each view's box, in its row (path 1 to frame 6): the left knot's, the middle and
    // right knots' and the torus's box, all ticked at the start.
    const float meshBoxes[VIEW_MESH_COUNT] = {1185, 1244, 1366};
    for (int v = 0; v < LINE_VIEW_COUNT; ++v) {
        for (int m = 0; m < VIEW_MESH_COUNT; ++m) {
            c.push_back({TUBE_TAB, meshBoxes[m], sceneRow(v + 1), Act::Click, 0,
                         "views.meshes." + std::to_string(v) + "." + std::to_string(m), 0});
        }
    }
    return c;
}

// Drags a slider, clicks a box or chooses a combo's entry.
void act(PanelDriver& panel, const Case& c) {
    switch (c.act) {
    case Act::Drag:
        panel.drag(c.column + 30, c.column + 110, c.y);
        break;
    case Act::DragBack:
        panel.drag(c.column + 90, c.column + 10, c.y);
        break;
    case Act::Click:
        panel.click(c.column + 10, c.y);
        break;
    case Act::Entry:
        // The list opens below the combo, one entry per 17 units.
        panel.click(c.column + 60, c.y);
        panel.click(c.column + 60, c.y + 24 + 17 * c.entry);
        break;
    }
}

TEST(PanelTableTest, EachWidgetChangesItsOwnSetting) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(testing::Message() << c.field << " entry " << c.entry);
        PanelDriver panel;
        panel.click(c.tab, TAB_Y);
        const PanelSettings before = panel.settings;
        act(panel, c);
        const auto changed = changedFields(before, panel.settings);
        ASSERT_EQ(changed.size(), 1u) << "changed: " << testing::PrintToString(changed);
        EXPECT_EQ(changed.begin()->first, c.field);
        if (c.value >= 0) {
            EXPECT_EQ(changed.begin()->second, c.value);
        }
    }
}

// With "link both" ticked, an edit of any of a knot's ten rows, in either column, changes the
// other knot to the same value; without it the other knot stays. Both knots start alike, so that
// a field the link misses shows as the other knot's old value.
TEST(PanelTableTest, LinkedKnotsTakeEachOthersEdits) {
    constexpr float LINK_X = 1035, LINK_Y = 88;
    const auto otherKnot = [](const std::string& field) {
        return field.rfind("flat.", 0) == 0 ? "smooth." + field.substr(5)
                                            : "flat." + field.substr(7);
    };
    for (const Case& c : cases()) {
        if (c.tab != KNOTS_TAB) {
            continue;
        }
        for (const bool linked : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.field << " entry " << c.entry
                                            << (linked ? ", linked" : ", not linked"));
            PanelDriver panel;
            panel.click(KNOTS_TAB, TAB_Y);
            if (linked) {
                panel.click(LINK_X, LINK_Y);
            }
            panel.settings.smoothKnot = panel.settings.flatKnot;
            const PanelSettings before = panel.settings;
            act(panel, c);
            const std::string other = otherKnot(c.field);
            const auto changed = changedFields(before, panel.settings);
            const auto after = fieldsOf(panel.settings);
            ASSERT_EQ(changed.count(c.field), 1u) << testing::PrintToString(changed);
            if (linked) {
                EXPECT_EQ(changed.size(), 2u) << testing::PrintToString(changed);
                EXPECT_EQ(after.at(other), after.at(c.field));
            } else {
                EXPECT_EQ(changed.size(), 1u) << testing::PrintToString(changed);
            }
            if (linked) {
                panel.click(LINK_X, LINK_Y); // the box keeps its state for the next panel
            }
        }
    }
}

// A slider dragged far past either end, beyond the window, stops at that end: the counts at
// their ranges' ends, the radii at the sliders' (never at 0 or below).
TEST(PanelTableTest, SlidersDraggedFarPastTheirEndsStopAtThem) {
    const struct {
        float tab, column, y;
        std::string field;
        double least, most;
    } sliders[] = {
        {KNOTS_TAB, LEFT, knotRow(0), "flat.majorRadius", 0.05f, 3.0f},
        {KNOTS_TAB, MIDDLE, knotRow(2), "smooth.tubeRadius", 0.05f, 1.0f},
        {KNOTS_TAB, LEFT, knotRow(3), "flat.leaves", KNOT_LEAVES_RANGE.min, KNOT_LEAVES_RANGE.max},
        {KNOTS_TAB, MIDDLE, knotRow(4), "smooth.sectors", KNOT_SECTORS_RANGE.min,
         KNOT_SECTORS_RANGE.max},
        {KNOTS_TAB, LEFT, knotRow(5), "flat.sides", KNOT_SIDES_RANGE.min, KNOT_SIDES_RANGE.max},
        {TORUS_TAB, SINGLE, torusRow(1), "torus.minorRadius", 0.05f, 3.0f},
        {TORUS_TAB, SINGLE, torusRow(2), "torus.sectors", TORUS_SECTORS_RANGE.min,
         TORUS_SECTORS_RANGE.max},
        {TORUS_TAB, SINGLE, torusRow(3), "torus.sides", TORUS_SIDES_RANGE.min,
         TORUS_SIDES_RANGE.max},
    };
    for (const auto& s : sliders) {
        for (const bool right : {true, false}) {
            SCOPED_TRACE(s.field + (right ? ", far right" : ", far left"));
            PanelDriver panel;
            panel.click(s.tab, TAB_Y);
            panel.drag(s.column + 60, right ? 5000 : -5000, s.y);
            EXPECT_EQ(fieldsOf(panel.settings).at(s.field), right ? s.most : s.least);
        }
    }
}

// "Reset tab" returns the open tab's values to the start and leaves the others; "Reset view"
// returns the turn and the distance only.
TEST(PanelTableTest, ResetButtonsReturnToTheStart) {
    constexpr float RESET_VIEW = 1350, RESET_TAB = 1428;
    PanelSettings moved = startSettings();
    moved.flatKnot = {2, 0.7f, 0.3f, 5, 90, 8, true, 1, 2, true};
    moved.smoothKnot = {1.5f, 0.6f, 0.25f, 7, 300, 30, false, 1, 1, true};
    moved.torus = {1.8f, 0.2f, 50, 20, false, 1};
    moved.scene = {2, false, 33, -45, 9, {false, true, true, true, true, true, true, 1}};
    for (ViewMeshes& meshes : moved.scene.views.meshes) {
        meshes = {false, true, false};
    }

    struct Reset {
        float tab, button;
        PanelSettings want;
    };
    PanelSettings knots = moved, torus = moved, scene = moved, tube = moved, view = moved;
    knots.flatKnot = FLAT_KNOT_START;
    knots.smoothKnot = SMOOTH_KNOT_START;
    torus.torus = TORUS_START;
    scene.scene = SCENE_START;
    scene.scene.views = moved.scene.views; // the Tube tab resets those
    tube.scene.views = SCENE_START.views;
    view.scene.modelAngleX = view.scene.modelAngleY = 0;
    view.scene.viewDistance = 5;
    const Reset resets[] = {{KNOTS_TAB, RESET_TAB, knots},
                            {TORUS_TAB, RESET_TAB, torus},
                            {SCENE_TAB, RESET_TAB, scene},
                            {TUBE_TAB, RESET_TAB, tube},
                            {KNOTS_TAB, RESET_VIEW, view}};
    for (const Reset& r : resets) {
        SCOPED_TRACE(testing::Message() << r.tab << " " << r.button);
        PanelDriver panel;
        panel.click(r.tab, TAB_Y);
        panel.settings = moved;
        panel.click(r.button, TAB_Y);
        EXPECT_EQ(fieldsOf(panel.settings), fieldsOf(r.want));
    }
}

// Esc with a drop-down open closes it and changes no value, whichever combo it is; the panel
// tells the program that Esc is its own only while it is open.
TEST(PanelTableTest, EscClosesAnOpenDropDown) {
    struct Combo {
        float tab, x, y;
    };
    const Combo combos[] = {{SCENE_TAB, SINGLE, sceneRow(0)},
                            {KNOTS_TAB, MIDDLE, knotRow(7)},
                            {TORUS_TAB, SINGLE, torusRow(5)}};
    for (const Combo& c : combos) {
        SCOPED_TRACE(testing::Message() << c.tab << " " << c.y);
        PanelDriver panel;
        panel.click(c.tab, TAB_Y);
        const PanelSettings before = panel.settings;
        panel.click(c.x + 60, c.y);
        ASSERT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup));
        panel.escape();
        EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup));
        EXPECT_TRUE(changedFields(before, panel.settings).empty());
        EXPECT_TRUE(panel.shown);
    }
}

// The rows scroll under the tab bar: scrolled down, the row under a place is another one, and
// the tabs and the reset buttons are where they were and work.
TEST(PanelTableTest, TabBarStaysWhileTheRowsScroll) {
    constexpr float RESET_TAB = 1388;
    PanelDriver panel;
    panel.click(KNOTS_TAB, TAB_Y);
    panel.scroll(LEFT + 50, knotRow(4), -3);
    PanelSettings before = panel.settings;
    panel.drag(LEFT + 30, LEFT + 110, knotRow(0));
    const auto moved = changedFields(before, panel.settings);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(moved.begin()->first, "flat.majorRadius") << "the rows did not scroll";
    panel.click(RESET_TAB, TAB_Y);
    EXPECT_EQ(fieldsOf(panel.settings), fieldsOf(startSettings()));

    panel.click(TORUS_TAB, TAB_Y);
    before = panel.settings;
    panel.drag(SINGLE + 30, SINGLE + 110, torusRow(0));
    const auto torus = changedFields(before, panel.settings);
    ASSERT_EQ(torus.size(), 1u);
    EXPECT_EQ(torus.begin()->first, "torus.majorRadius");
}

// The Look tab holds the lighting, texture and camera tabs in a tab bar of its own, below the
// first; their rows lie one row lower than the Scene tab's.
constexpr float LOOK_TAB = 1288, SUB_TAB_Y = 87, LOOK_ROW0 = 113;
enum NewTab { LIGHT_TAB, MATERIAL_TAB, SHADING_TAB, TEXTURE_TAB, CAMERA_TAB };
constexpr float SUB_TABS[] = {1050, 1110, 1176, 1237, 1295};

void openNewTab(PanelDriver& panel, int tab) {
    panel.click(LOOK_TAB, TAB_Y);
    panel.click(SUB_TABS[tab], SUB_TAB_Y);
}

float lookRow(int i) {
    return LOOK_ROW0 + ROW * i;
}

struct NewCase {
    int tab;
    int place; // the Material tab's place chosen first; -1: none
    int row;
    Act act;
    int entry;
    std::string field;
    double value;
};

// Each control of the lighting, texture and camera tabs: the one value it changes. A colour's
// first field is its red component; at 1 the drag goes back.
std::vector<NewCase> newCases() {
    std::vector<NewCase> c = {
        {LIGHT_TAB, -1, 0, Act::Entry, 1, "light.position.3", 1},
        {LIGHT_TAB, -1, 1, Act::Drag, 0, "light.position.0", -1},
        {LIGHT_TAB, -1, 2, Act::Drag, 0, "light.ambient.0", -1},
        {LIGHT_TAB, -1, 3, Act::Drag, 0, "light.diffuse.0", -1},
        {LIGHT_TAB, -1, 4, Act::DragBack, 0, "light.specular.0", -1},
        {LIGHT_TAB, -1, 5, Act::Click, 0, "lighting.ambientTerm", 0},
        {LIGHT_TAB, -1, 5, Act::Click, 1, "lighting.diffuseTerm", 0},
        {LIGHT_TAB, -1, 5, Act::Click, 2, "lighting.specularTerm", 0},
        {LIGHT_TAB, -1, 6, Act::Entry, 1, "lighting.highlight", 1},
        {LIGHT_TAB, -1, 7, Act::Click, 0, "lighting.specularFacingOnly", 1},
        {LIGHT_TAB, -1, 8, Act::Entry, 1, "lighting.perVertex", 1},
        {TEXTURE_TAB, -1, 0, Act::Entry, 0, "texture.filter", 0},
        {TEXTURE_TAB, -1, 0, Act::Entry, 1, "texture.filter", 1},
        {TEXTURE_TAB, -1, 1, Act::Entry, 1, "texture.wrap", 1},
        {TEXTURE_TAB, -1, 1, Act::Entry, 2, "texture.wrap", 2},
        {TEXTURE_TAB, -1, 2, Act::Drag, 0, "texture.coordScale", -1},
        {TEXTURE_TAB, -1, 3, Act::Click, 0, "texture.showTexture", 1},
        {CAMERA_TAB, -1, 0, Act::Drag, 0, "camera.fovY", -1},
        {CAMERA_TAB, -1, 1, Act::Drag, 0, "camera.nearPlane", -1},
        {CAMERA_TAB, -1, 2, Act::Drag, 0, "camera.farPlane", -1},
        {CAMERA_TAB, -1, 3, Act::Entry, 1, "camera.orthographic", 1},
        {CAMERA_TAB, -1, 4, Act::Click, 0, "camera.depthTest", 0},
        {CAMERA_TAB, -1, 5, Act::Click, 0, "camera.cullFaces", 0},
        {CAMERA_TAB, -1, 6, Act::Click, 0, "camera.blending", 0},
    };
    for (int view = 1; view < SHADING_VIEW_CHOICES; ++view) {
        c.push_back({SHADING_TAB, -1, 0, Act::Entry, view, "lighting.shadingView",
                     static_cast<double>(view)});
    }
    for (int place = 0; place < PLACE_COUNT; ++place) {
        const std::string m = "material" + std::to_string(place);
        c.push_back({MATERIAL_TAB, place, 1, Act::Drag, 0, m + ".ambient.0", -1});
        c.push_back({MATERIAL_TAB, place, 2, Act::Drag, 0, m + ".diffuse.0", -1});
        c.push_back({MATERIAL_TAB, place, 3, Act::Drag, 0, m + ".specular.0", -1});
        c.push_back({MATERIAL_TAB, place, 4, Act::Drag, 0, m + ".shininess", -1});
    }
    c.push_back({MATERIAL_TAB, 3, 5, Act::Drag, 0, "material3.diffuse.3", -1});
    return c;
}

constexpr float TERM_BOX = 86;

void act(PanelDriver& panel, Act a, float y, int entry) {
    switch (a) {
    case Act::Drag:
        panel.drag(SINGLE + 30, SINGLE + 110, y);
        break;
    case Act::DragBack:
        panel.drag(SINGLE + 90, SINGLE + 10, y);
        break;
    case Act::Click:
        // The entry counts the boxes of a row of several, TERM_BOX apart.
        panel.click(SINGLE + 10 + TERM_BOX * static_cast<float>(entry), y);
        break;
    case Act::Entry:
        panel.click(SINGLE + 60, y);
        panel.click(SINGLE + 60, y + 24 + 17 * entry);
        break;
    }
}

TEST(PanelTableTest, EachLightingTextureAndCameraControlChangesItsOwnSetting) {
    for (const NewCase& c : newCases()) {
        SCOPED_TRACE(testing::Message() << c.field << " entry " << c.entry);
        PanelDriver panel;
        openNewTab(panel, c.tab);
        EXPECT_EQ(panel.settings.lightTabOpen, c.tab == LIGHT_TAB);
        if (c.tab == MATERIAL_TAB) {
            act(panel, Act::Entry, lookRow(0), c.place < 0 ? 1 : c.place);
        }
        const PanelSettings before = panel.settings;
        act(panel, c.act, lookRow(c.row), c.entry);
        const auto changed = changedFields(before, panel.settings);
        ASSERT_EQ(changed.size(), 1u) << "changed: " << testing::PrintToString(changed);
        EXPECT_EQ(changed.begin()->first, c.field);
        if (c.value >= 0) {
            EXPECT_EQ(changed.begin()->second, c.value);
        }
    }
}

// The opacity row is the torus's alone: on a knot's material it is shown but takes no drag.
TEST(PanelTableTest, OpacityIsTheTorussAlone) {
    for (int place = 0; place < 3; ++place) {
        SCOPED_TRACE(place);
        PanelDriver panel;
        openNewTab(panel, MATERIAL_TAB);
        act(panel, Act::Entry, lookRow(0), place);
        const PanelSettings before = panel.settings;
        act(panel, Act::Drag, lookRow(5), 0);
        EXPECT_TRUE(changedFields(before, panel.settings).empty());
    }
}

// Each new tab's "Reset tab" returns its values to the start.
TEST(PanelTableTest, NewTabsResetToTheStart) {
    constexpr float RESET_TAB = 1428;
    PanelSettings moved = startSettings();
    moved.lighting.light.position = {1, 1, 1, 1};
    moved.lighting.perVertex = true;
    moved.lighting.material(Place::Left).shininess = 3;
    moved.lighting.shadingView = 2;
    moved.texture = {0, 1, 2, true};
    moved.camera = {70, 1, 20, true, false, false, false};
    const struct {
        int tab;
        std::function<void(PanelSettings&)> want;
    } resets[] = {
        {LIGHT_TAB,
         [](PanelSettings& s) {
             s.lighting.light = LIGHT_START;
             s.lighting.perVertex = false;
         }},
        {MATERIAL_TAB, [](PanelSettings& s) { s.lighting.materials = LIGHTING_START.materials; }},
        {SHADING_TAB, [](PanelSettings& s) { s.lighting.shadingView = 0; }},
        {TEXTURE_TAB, [](PanelSettings& s) { s.texture = TEXTURE_START; }},
        {CAMERA_TAB, [](PanelSettings& s) { s.camera = CAMERA_START; }},
    };
    for (const auto& r : resets) {
        SCOPED_TRACE(r.tab);
        PanelDriver panel;
        openNewTab(panel, r.tab);
        panel.settings = moved;
        panel.click(RESET_TAB, TAB_Y);
        PanelSettings want = moved;
        r.want(want);
        EXPECT_EQ(fieldsOf(panel.settings), fieldsOf(want));
    }
}

// The Shader tab shows the drawing program's source and asks for a Compile of the text shown
// or a Revert; it makes no GL call itself.
TEST(PanelTableTest, ShaderTabAsksToCompileTheTextAndToRevert) {
    constexpr float SHADER_TAB = 1350, COMPILE_Y = 271, COMPILE_X = 1055, REVERT_X = 1120;
    PanelDriver panel;
    panel.click(LOOK_TAB, TAB_Y);
    panel.click(SHADER_TAB, SUB_TAB_Y);
    // The request lasts one frame: the frame of the click, which the driver's click ends with.
    AppliedChanges::Shader asked = AppliedChanges::Shader::None;
    std::string vertex, fragment;
    const auto clickButton = [&](float x) {
        panel.frame(x, COMPILE_Y, false);
        panel.frame(x, COMPILE_Y, true);
        panel.settings.shaderRequest = AppliedChanges::Shader::None;
        panel.frame(x, COMPILE_Y, false);
        asked = panel.settings.shaderRequest;
        vertex = panel.settings.vertexSource ? panel.settings.vertexSource : "";
        fragment = panel.settings.fragmentSource ? panel.settings.fragmentSource : "";
        panel.settings.shaderRequest = AppliedChanges::Shader::None;
        panel.settle();
    };
    clickButton(COMPILE_X);
    EXPECT_EQ(asked, AppliedChanges::Shader::Compile);
    EXPECT_EQ(panel.settings.shaderProgram, 0) << "the built-in program draws at the start";
    EXPECT_EQ(vertex, SCENE_VERTEX_SHADER);
    EXPECT_EQ(fragment, SCENE_FRAGMENT_SHADER);
    clickButton(REVERT_X);
    EXPECT_EQ(asked, AppliedChanges::Shader::Revert);
}

// The Export tab's two combos and its button, through the panel: each mesh in each format lands in
// the file the tab names, holding what the format's encoder makes of the mesh chosen.
TEST(PanelTableTest, ExportTabWritesTheChosenMeshInTheChosenFormat) {
    constexpr float EXPORT_TAB = 1195, MESH_ROW = 89, FORMAT_ROW = 112;
    constexpr float BUTTON_X = 1055, BUTTON_Y = 160;
    const char* const MESH_CHOICES[] = {"left knot", "middle and right knot", "torus"};
    TestFolder folder("export-tab");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path()); // the tab writes relative to the working folder
    const MeshView views[] = {MeshView::of(flatKnot), MeshView::of(smoothKnot),
                              MeshView::of(torus)};
    for (int mesh = 0; mesh < 3; ++mesh) {
        for (int format = 0; format < 4; ++format) {
            const std::string name =
                std::string(EXPORT_MESH_NAMES[mesh]) + EXPORT_FORMAT_EXTENSIONS[format];
            SCOPED_TRACE(name);
            PanelDriver panel;
            panel.click(EXPORT_TAB, TAB_Y);
            act(panel, {EXPORT_TAB, SINGLE, MESH_ROW, Act::Entry, mesh, "", 0});
            act(panel, {EXPORT_TAB, SINGLE, FORMAT_ROW, Act::Entry, format, "", 0});
            panel.click(BUTTON_X, BUTTON_Y);
            // Which mesh's encoding the file holds, by the name the Mesh combo gives it.
            const TestFolder::Bytes written = TestFolder::readFile(name);
            std::string holds = "none of the meshes";
            for (int m = 0; m < 3; ++m) {
                TestFolder::Bytes encoded;
                const MeshResult made =
                    encodeMesh(static_cast<MeshFormat>(format), views[m],
                               exportWriteOptions(static_cast<ExportMesh>(m)), encoded);
                if (made && written == encoded) {
                    holds = MESH_CHOICES[m];
                }
            }
            EXPECT_EQ(holds, MESH_CHOICES[mesh]) << written.size() << " bytes";
        }
    }
    EXPECT_EQ(TestFolder::entries(".").size(), 12u);
    std::filesystem::current_path(previous);
}

// Whether a tooltip shows after the pointer has rested at x, y for a few frames.
bool tooltipAt(PanelDriver& panel, float x, float y) {
    for (int i = 0; i < 3; ++i) {
        panel.frame(x, y, false);
    }
    const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
    return tip && tip->Active;
}

// Resting on any row's name, in every tab, scrolled to the top and to the bottom, explains it;
// so does resting on "link both". Away from the panel no tooltip shows.
TEST(PanelTableTest, EveryRowHasATooltip) {
    constexpr float LABEL_X = 1040, LAST_ROW_Y = 325, EXPORT_TAB = 1195;
    struct Tab {
        float tab, firstRow;
        int rows;
    };
    const Tab tabs[] = {{KNOTS_TAB, KNOT_ROW0, 13},
                        {TORUS_TAB, TORUS_ROW0, 9},
                        {SCENE_TAB, SCENE_ROW0, 5},
                        {EXPORT_TAB, SCENE_ROW0, 3},
                        {TUBE_TAB, SCENE_ROW0, 10}};
    for (const Tab& t : tabs) {
        PanelDriver panel;
        panel.click(t.tab, TAB_Y);
        int seen = 0;
        for (const bool scrolled : {false, true}) {
            if (scrolled) {
                panel.scroll(LABEL_X, t.firstRow, -20);
            }
            for (float y = t.firstRow; y <= LAST_ROW_Y && seen < t.rows; y += ROW) {
                SCOPED_TRACE(testing::Message()
                             << "tab " << t.tab << " y " << y << " scrolled " << scrolled);
                EXPECT_TRUE(tooltipAt(panel, LABEL_X, y));
                seen += !scrolled;
            }
        }
        EXPECT_FALSE(tooltipAt(panel, 700, 480));
    }
    PanelDriver panel;
    panel.click(KNOTS_TAB, TAB_Y);
    EXPECT_TRUE(tooltipAt(panel, 1060, 88)) << "link both";
    // Each box of the meshes a view is drawn for says which mesh it is.
    panel.click(TUBE_TAB, TAB_Y);
    for (int v = 0; v < LINE_VIEW_COUNT; ++v) {
        for (const float x : {1195, 1254, 1376}) {
            SCOPED_TRACE(testing::Message() << "view " << v << " box at " << x);
            EXPECT_TRUE(tooltipAt(panel, x, sceneRow(v + 1)));
        }
    }
}

// The Help tab names every key the program acts on and both drags, each once.
TEST(PanelTableTest, HelpListsEveryControl) {
    const std::vector<std::string> controls = {"left drag", "right drag", "Esc", "Space", "D",
                                               "N",         "T",          "P",   "F12"};
    for (const std::string& control : controls) {
        int found = 0;
        for (const panel::HelpRow& row : panel::helpRows()) {
            found += control == row.input;
            EXPECT_GT(std::string(row.effect).size(), 10u) << row.input;
        }
        EXPECT_EQ(found, 1) << control;
    }
}

} // namespace
