#include "ShaderTab.h"

#include "PanelRows.h"

#include <trefoilknots/app/ScenePrograms.h>
#include <trefoilknots/app/ShaderLog.h>

#include <cfloat>
#include <string>

namespace trefoil::panel {

namespace {

constexpr float EDITOR_HEIGHT = 90; // leaves room below for the log
const ImVec4 MARKED_LINE_COLOUR{1.0f, 0.45f, 0.35f, 1};

struct Edits {
    int program = -1;          // ScenePrograms::Kind; -1: not chosen yet, the one drawing
    int stage = 1;             // 0 vertex, 1 fragment
    std::string sources[2][2]; // [program][stage], as edited
    bool loaded[2] = {};       // the program's sources copied in since the last build
};
Edits edits;

void load(int program) {
    const auto kind = static_cast<ScenePrograms::Kind>(program);
    edits.sources[program][0] = ScenePrograms::vertexSource(kind);
    edits.sources[program][1] = ScenePrograms::fragmentSource(kind);
    edits.loaded[program] = true;
}

// The line of `source` counted from 1, without its line feed; empty beyond the end.
std::string lineOf(const std::string& source, int line) {
    size_t start = 0;
    for (int i = 1; i < line && start != std::string::npos; ++i) {
        start = source.find('\n', start);
        start = start == std::string::npos ? start : start + 1;
    }
    if (start == std::string::npos || start >= source.size()) {
        return {};
    }
    return source.substr(start, source.find('\n', start) - start);
}

} // namespace

void shaderTab(PanelSettings& s) {
    const int drawing = static_cast<int>(ScenePrograms::wantedFor(s.lighting, s.texture));
    if (edits.program < 0) {
        edits.program = drawing;
    }
    if (!beginTable("shader", 1)) {
        return;
    }
    singleRow("program",
              "Built-in: the program's own lighting, drawing while no switch or view needs more.\n"
              "Lesson: the same lighting with the Light tab's switches and the shading views.",
              [&] { ImGui::Combo("##program", &edits.program, "built-in\0lesson\0"); });
    singleRow("stage", "Which of the program's two shaders the text below shows.",
              [&] { ImGui::Combo("##stage", &edits.stage, "vertex\0fragment\0"); });
    ImGui::EndTable();
    const int program = edits.program;
    if (!edits.loaded[program]) {
        load(program);
    }
    ImGui::TextDisabled("%s", program == drawing ? "drawing now" : "not drawing now");
    multilineText("##source", edits.sources[program][edits.stage], ImVec2(-FLT_MIN, EDITOR_HEIGHT));
    if (ImGui::Button("Compile")) {
        s.shaderRequest = AppliedChanges::Shader::Compile;
        s.shaderProgram = program;
        s.vertexSource = edits.sources[program][0].c_str();
        s.fragmentSource = edits.sources[program][1].c_str();
    }
    tooltip("Builds both shaders from the text. If they compile and link the program draws\n"
            "with them; otherwise the program before goes on drawing and the log shows why.");
    ImGui::SameLine();
    if (ImGui::Button("Revert")) {
        s.shaderRequest = AppliedChanges::Shader::Revert;
        s.shaderProgram = program;
        edits.loaded[program] = false; // the built-in text comes back with the next frame
    }
    tooltip("Back to the program's built-in sources.");
    if (!ScenePrograms::lastLinked()) {
        const std::string& log = ScenePrograms::lastLog();
        if (const int line = ShaderLog::firstLine(log)) {
            // The log does not say which stage; the one shown is the likelier one to look at.
            ImGui::TextColored(MARKED_LINE_COLOUR, "line %d: %s", line,
                               lineOf(edits.sources[program][edits.stage], line).c_str());
        }
        ImGui::TextWrapped("%s", log.c_str());
    }
}

} // namespace trefoil::panel
