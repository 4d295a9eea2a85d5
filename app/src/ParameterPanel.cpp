#include <trefoilknots/app/ParameterPanel.h>

#include "PanelInputQueue.h"
#include "panel/CameraTab.h"
#include "panel/ExportTab.h"
#include "panel/KnotsTab.h"
#include "panel/LightTab.h"
#include "panel/MaterialTab.h"
#include "panel/PanelRows.h"
#include "panel/SceneTab.h"
#include "panel/ShaderTab.h"
#include "panel/ShadingTab.h"
#include "panel/TextureTab.h"
#include "panel/TorusTab.h"
#include "panel/TubeTab.h"

#include <trefoilknots/app/AppState.h>

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace trefoil {

ParameterPanel parameterPanel;

namespace {

constexpr float PANEL_WIDTH = 470;
constexpr float PANEL_HEIGHT = 310;
constexpr float PANEL_MARGIN = 8;
constexpr float PANEL_TOP = 28; // below the frame-rate line

// The program's callbacks, which the backend calls from its own, and the backend's, which see
// an event only while the panel is shown. A release always reaches the backend, so that it does
// not hold a key or button down that came up while the panel was hidden.
struct Callbacks {
    GLFWmousebuttonfun mouseButton = nullptr;
    GLFWkeyfun key = nullptr;
    GLFWcharfun character = nullptr;
    GLFWscrollfun scroll = nullptr;
    GLFWcursorposfun cursorPos = nullptr;
};
Callbacks programCallbacks;
Callbacks backendCallbacks;

void routeMouseButton(GLFWwindow* w, int button, int action, int mods) {
    if (parameterPanel.isShown() || action == GLFW_RELEASE) {
        backendCallbacks.mouseButton(w, button, action, mods);
    } else if (programCallbacks.mouseButton) {
        programCallbacks.mouseButton(w, button, action, mods);
    }
}

void routeKey(GLFWwindow* w, int key, int scancode, int action, int mods) {
    if (parameterPanel.isShown() || action == GLFW_RELEASE) {
        backendCallbacks.key(w, key, scancode, action, mods);
    } else if (programCallbacks.key) {
        programCallbacks.key(w, key, scancode, action, mods);
    }
}

void routeCharacter(GLFWwindow* w, unsigned int c) {
    if (parameterPanel.isShown()) {
        backendCallbacks.character(w, c);
    } else if (programCallbacks.character) {
        programCallbacks.character(w, c);
    }
}

// The wheel over the scene moves the scene even while the panel is shown; the program's own
// callback asks wantsMouse whether it is over the panel.
void routeScroll(GLFWwindow* w, double x, double y) {
    if (parameterPanel.isShown()) {
        backendCallbacks.scroll(w, x, y);
    }
    if (programCallbacks.scroll) {
        programCallbacks.scroll(w, x, y);
    }
}

// Pointer moves are the program's alone (the backend reads the pointer's place each frame), but
// wait in the queue with the rest, so that the scene's drags see them in order.
void routeCursorPos(GLFWwindow* w, double x, double y) {
    if (programCallbacks.cursorPos) {
        programCallbacks.cursorPos(w, x, y);
    }
}

// While the panel is shown every event waits in the queue, which each frame empties up to a
// second change of one key or button, and so does any event that comes while earlier ones still
// wait, so that none overtakes them; they are routed when handed on. Otherwise they are routed at once.
PanelInputQueue panelInput;
const PanelInputQueue::Sink routes{routeMouseButton, routeKey, routeCharacter, routeScroll,
                                   routeCursorPos};

bool queueing() {
    return parameterPanel.isShown() || !panelInput.empty();
}

void filteredMouseButton(GLFWwindow* w, int button, int action, int mods) {
    if (queueing()) {
        panelInput.mouseButton(w, button, action, mods);
    } else {
        routeMouseButton(w, button, action, mods);
    }
}

void filteredKey(GLFWwindow* w, int key, int scancode, int action, int mods) {
    if (queueing()) {
        panelInput.key(w, key, scancode, action, mods);
    } else {
        routeKey(w, key, scancode, action, mods);
    }
}

void filteredCharacter(GLFWwindow* w, unsigned int c) {
    if (queueing()) {
        panelInput.character(w, c);
    } else {
        routeCharacter(w, c);
    }
}

void filteredScroll(GLFWwindow* w, double x, double y) {
    if (queueing()) {
        panelInput.scroll(w, x, y);
    } else {
        routeScroll(w, x, y);
    }
}

void filteredCursorPos(GLFWwindow* w, double x, double y) {
    if (queueing()) {
        panelInput.cursorPos(w, x, y);
    } else {
        routeCursorPos(w, x, y);
    }
}

// The pointer and the buttons as of the last event handed on, instead of the backend's reading
// of them now: with events still waiting, those are ahead of what the panel has been told.
void seeQueuedMouse(ImGuiIO& io) {
    const PanelInputQueue::Mouse& m = panelInput.mouse();
    // Off the window (or unfocused) the backend says "nowhere": that stays.
    if (m.placed && io.MousePos.x != -FLT_MAX) {
        io.MousePos = ImVec2(static_cast<float>(m.x), static_cast<float>(m.y));
    }
    for (int i = 0; i < IM_ARRAYSIZE(io.MouseDown); ++i) {
        const unsigned bit = 1u << i;
        if (m.known & bit) {
            io.MouseDown[i] = (m.pressedNow & bit) != 0 || (m.down & bit) != 0;
        }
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
    c.cursorPos = glfwSetCursorPosCallback(w, nullptr);
    glfwSetCursorPosCallback(w, c.cursorPos);
    return c;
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

// The window's content scale (the larger of its two), at least 1: below it, text would be
// smaller than ImGui's smallest legible size. A scale taken when the panel is first shown.
float contentScale(GLFWwindow* window) {
    float x = 1.0f;
    float y = 1.0f;
    glfwGetWindowContentScale(window, &x, &y);
    return std::clamp(std::max(x, y), 1.0f, 4.0f);
}

} // namespace

void ParameterPanel::layOut(PanelSettings& s, bool& shown) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // The top stays below the overlay's frame-rate line, which does not scale.
    const float scale = panel::scale();
    ImGui::SetNextWindowPos(ImVec2(display.x - (PANEL_WIDTH + PANEL_MARGIN) * scale, PANEL_TOP),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(PANEL_WIDTH * scale, PANEL_HEIGHT * scale),
                             ImGuiCond_FirstUseEver);
    const bool open = ImGui::Begin("Parameters (P)", &shown);
    keepInside(display);
    if (open && ImGui::BeginTabBar("groups")) {
        // Which tab the reset button at the tab bar's end resets: the one open this frame.
        void (PanelSettings::*reset)() = nullptr;
        if (ImGui::BeginTabItem("Knots")) {
            reset = &PanelSettings::resetKnots;
            panel::knotsTab(s);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Torus")) {
            reset = &PanelSettings::resetTorus;
            panel::torusTab(s.torus);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Scene")) {
            reset = &PanelSettings::resetScene;
            panel::sceneTab(s.scene);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Export")) {
            panel::exportTab();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Tube")) {
            reset = &PanelSettings::resetTubeViews;
            panel::tubeTab(s.scene.views);
            ImGui::EndTabItem();
        }
        s.lightTabOpen = false;
        // How the knots are lit and drawn, one tab with tabs of its own, so that the mesh tabs
        // keep their places.
        if (ImGui::BeginTabItem("Look")) {
            if (ImGui::BeginTabBar("lighting")) {
                if (ImGui::BeginTabItem("Light")) {
                    reset = &PanelSettings::resetLight;
                    s.lightTabOpen = true;
                    panel::lightTab(s.lighting);
                    ImGui::EndTabItem();
                }
                if (ImGui::BeginTabItem("Material")) {
                    reset = &PanelSettings::resetMaterials;
                    panel::materialTab(s.lighting);
                    ImGui::EndTabItem();
                }
                if (ImGui::BeginTabItem("Shading")) {
                    reset = &PanelSettings::resetShading;
                    panel::shadingTab(s.lighting);
                    ImGui::EndTabItem();
                }
                if (ImGui::BeginTabItem("Texture")) {
                    reset = &PanelSettings::resetTexture;
                    panel::textureTab(s.texture);
                    ImGui::EndTabItem();
                }
                if (ImGui::BeginTabItem("Camera")) {
                    reset = &PanelSettings::resetCamera;
                    panel::cameraTab(s.camera);
                    ImGui::EndTabItem();
                }
                if (ImGui::BeginTabItem("Shader")) {
                    panel::shaderTab(s);
                    ImGui::EndTabItem();
                }
                ImGui::EndTabBar();
            }
            ImGui::EndTabItem();
        }
        // At the end of the tab bar, so that they are there whatever the tab has scrolled to.
        if (ImGui::TabItemButton("Reset view", ImGuiTabItemFlags_Trailing)) {
            s.resetView();
        }
        panel::tooltip("Back to the starting turn and distance of the scene; the rest stays.");
        if (ImGui::TabItemButton("Reset tab", ImGuiTabItemFlags_Trailing) && reset) {
            (s.*reset)();
        }
        panel::tooltip("Back to the starting values of this tab's rows.");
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
    // On a display of high density (150 % on Windows, Xft.dpi 144 on X) the panel is made as
    // large as the system's own text: the font is made at that size, so that it stays sharp,
    // and the style's paddings, spacings and roundings grow with it. At scale 1 nothing
    // differs from ImGui's own.
    const float scale = contentScale(w);
    if (scale != 1.0f) {
        ImFontConfig font;
        font.SizePixels = panel::BASE_FONT_SIZE * scale;
        io.Fonts->AddFontDefault(&font);
        ImGui::GetStyle().ScaleAllSizes(scale);
    }
    programCallbacks = installedCallbacks(w);
    ImGui_ImplGlfw_InitForOpenGL(w, true);
    // In front of the backend's: it records every press for its next frame, and no frame runs
    // while the panel is hidden, so a click made then would land on the panel when it shows.
    backendCallbacks = installedCallbacks(w);
    glfwSetMouseButtonCallback(w, filteredMouseButton);
    glfwSetKeyCallback(w, filteredKey);
    glfwSetCharCallback(w, filteredCharacter);
    glfwSetScrollCallback(w, filteredScroll);
    glfwSetCursorPosCallback(w, filteredCursorPos);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    created = true;
}

AppliedChanges ParameterPanel::update() {
    // This frame's input first: it may hide the panel (P) before the frame begins.
    panelInput.deliverOneChange(routes);
    if (!shown) {
        appState.showLightMarker = false; // the Light tab is not open when the panel is not
        // Events bypass the queue until the panel shows again: what it knew of the pointer and
        // the buttons goes stale.
        if (panelInput.empty()) {
            panelInput.forgetMouse();
        }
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
    seeQueuedMouse(ImGui::GetIO());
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
        // The backend gives back the callbacks it replaced; the pointer's is ours alone.
        glfwSetCursorPosCallback(appState.window, programCallbacks.cursorPos);
        ImGui::DestroyContext();
    }
    created = false;
    shown = false;
    drawnLastFrame = false;
    placement = Placement();
    panelInput.clear();
}

} // namespace trefoil
