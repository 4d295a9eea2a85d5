/*
 * Lets the user name a lesson file and save or load it, keeping the name and the last outcome
 * between frames. Loading runs in stages: the file is read into a local LessonState, its values go
 * into the caller's settings, then its shaders are applied. Each outcome is shown twice, as a
 * notice and as the text under the buttons.
 */
#include "LessonRows.h"

#include "PanelRows.h"

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/LessonFile.h>
#include <trefoilknots/app/Notice.h>

#include <algorithm>
#include <string>
#include <vector>

namespace trefoil::panel {

namespace {

struct LessonChoice {
    std::vector<char> fileName;
    std::string result;
};
LessonChoice lessonChoice;

} // namespace

void lessonRows(PanelSettings& settings) {
    LessonChoice& c = lessonChoice;
    // Tests the buffer's size, not its text: a field the user has cleared still holds its NUL, so
    // the default name does not come back while another is typed.
    if (c.fileName.empty()) {
        const std::string name = "lesson.json";
        c.fileName.assign(name.begin(), name.end());
        // The 11 characters of the name are padded with NULs to 64, which gives InputText its
        // terminator and some room before growTextBuffer is needed.
        c.fileName.resize(64, '\0');
    }
    ImGui::Separator();
    if (beginTable("lesson", 1)) {
        singleRow("lesson file",
                  "A lesson keeps every setting of this panel: the knots, the torus, the scene, "
                  "the tube views and the lighting.\nSave one to hand to a class; loading it, "
                  "or dropping it on the window, sets the program up exactly so.",
                  [&] {
                      ImGui::InputText("##lesson", c.fileName.data(), c.fileName.size(),
                                       ImGuiInputTextFlags_CallbackResize, growTextBuffer,
                                       &c.fileName);
                  });
        ImGui::EndTable();
    }
    // Read after the input field so that this frame's typing counts; the copy stops at the first
    // NUL and drops the padding.
    const std::string name = c.fileName.data();
    if (ImGui::Button("Save lesson")) {
        bool failed = false;
        c.result = saveLesson(name, failed);
        showNotice(c.result, failed);
    }
    ImGui::SameLine();
    if (ImGui::Button("Load lesson")) {
        LessonState lesson;
        if (readLessonFile(name, lesson, c.result)) {
            takeLessonValues(settings, lesson);
            // Appended, since result already holds what readLessonFile wrote; a failed read skips
            // this branch and leaves the settings as they were.
            c.result += applyLessonShaders(lesson);
            showNotice(c.result);
        } else {
            showNotice(c.result, true);
        }
    }
    ImGui::TextWrapped("%s", c.result.c_str());
}

} // namespace trefoil::panel
