#include <trefoilknots/app/ParameterPanel.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/MeshFileExport.h>
#include <trefoilknots/app/PanelSettings.h>

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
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
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGui::StyleColorsDark();
        settle();
    }

    PanelSettings settings = startSettings();
    bool shown = true;

    void frame(float x, float y, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(x, y);
        io.MouseDown[0] = down;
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

enum class Act { Drag, Click, Entry };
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
    return c;
}

// Drags a slider, clicks a box or chooses a combo's entry.
void act(PanelDriver& panel, const Case& c) {
    switch (c.act) {
    case Act::Drag:
        panel.drag(c.column + 30, c.column + 110, c.y);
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
    constexpr float RESET_VIEW = 1310, RESET_TAB = 1388;
    PanelSettings moved = startSettings();
    moved.flatKnot = {2, 0.7f, 0.3f, 5, 90, 8, true, 1, 2, true};
    moved.smoothKnot = {1.5f, 0.6f, 0.25f, 7, 300, 30, false, 1, 1, true};
    moved.torus = {1.8f, 0.2f, 50, 20, false, 1};
    moved.scene = {2, false, 33, -45, 9, {false, true, true, true, true, true}};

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
                if (written == encode(static_cast<MeshFormat>(format), views[m],
                                      exportedMeshName(static_cast<ExportMesh>(m)))) {
                    holds = MESH_CHOICES[m];
                }
            }
            EXPECT_EQ(holds, MESH_CHOICES[mesh]) << written.size() << " bytes";
        }
    }
    EXPECT_EQ(TestFolder::entries(".").size(), 12u);
    std::filesystem::current_path(previous);
}

} // namespace
