#pragma once

#include <trefoilknots/app/PanelSettings.h>
#include <trefoilknots/app/Settings.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace trefoil {

// A lesson: every setting the panel holds, as a teacher sets it up to hand to a class, and its
// text (see docs/lessons.md for the format). CPU only.
// The sources of one of the scene's programs as the learner edited them.
struct EditedSources {
    std::string vertex;
    std::string fragment;
    bool operator==(const EditedSources&) const = default;
};

struct LessonState {
    // The meshes, the scene and its tube views, the light and the materials, the shading view,
    // the texture's sampling and the camera; its other members (the panel's requests of one
    // frame) are no part of a lesson.
    PanelSettings panel;
    // The built-in program's and the lesson program's edited sources (ScenePrograms::Kind's
    // order); none where the program draws with its own.
    std::array<std::optional<EditedSources>, 2> shaders;
    bool operator==(const LessonState& other) const {
        const PanelSettings& a = panel;
        const PanelSettings& b = other.panel;
        return a.flatKnot == b.flatKnot && a.smoothKnot == b.smoothKnot && a.torus == b.torus &&
               a.scene == b.scene && a.lighting == b.lighting && a.texture == b.texture &&
               a.camera == b.camera && shaders == other.shaders;
    }
};

// Writes the lesson's values into `settings`, leaving its other members (the panel's requests of
// one frame) as they are.
void takeLessonValues(PanelSettings& settings, const LessonState& lesson);

// The version this program writes; it reads every version up to it. Version 2 added the frame
// view and the meshes each view is drawn for; a version 1 lesson has them at their start.
constexpr int LESSON_VERSION = 2;

// The program's start, for the fields a lesson does not hold.
LessonState startLesson();

// The lesson's text, versioned JSON.
std::string lessonText(const LessonState& lesson);

// The same lesson in the fewest bytes, for a web address: lessonText's fields on one line, but
// only those that differ from startLesson(), which a reader takes for the missing ones.
std::string compactLessonText(const LessonState& lesson);

// Reads a lesson's text into `lesson`. A field the text lacks takes the program's start value
// (a lesson of an older version lacks the fields added since). False with `error` saying what
// and where ("at /knots/left/sectors: 5000 is out of the range 18 to 720") for anything else
// that is not as the format says: not JSON, truncated, a wrong type, a value out of range or
// not finite, a mesh whose radii it could not keep finite, too large, too deep, an array too
// long, a newer version; `lesson` is then left as it was.
bool readLesson(std::string_view text, LessonState& lesson, std::string& error);

} // namespace trefoil
