#pragma once

#include <trefoilknots/app/Lesson.h>

#include <string>
#include <string_view>

namespace trefoil {

// Lessons as files, for the program as it runs: saved from the state it shows, loaded into it.
// Main thread, context current (a load rebuilds and uploads the meshes).

// Every setting the panel holds now.
LessonState currentLesson();

// Puts the program in the state of `lesson`: meshes rebuilt and uploaded where they differ, the
// scene, the tube views and the lighting, as if each value had been set in the panel, and its
// programs' sources (applyLessonShaders). Returns what applyLessonShaders returns.
std::string applyLesson(const LessonState& lesson);

// Each of the scene's programs to the lesson's edited sources, or back to its own where the
// lesson has none. An edit that does not compile leaves the program before it drawing; the
// text returned then says so ("; its edited built-in program did not compile: ..."), empty
// otherwise.
std::string applyLessonShaders(const LessonState& lesson);

// Writes currentLesson() to `path` (UTF-8), replaced whole or not at all. Returns what the panel
// and the notice show, "Saved a lesson: FULL-PATH" or "Could not save FULL-PATH: STEP: REASON"
// (then `failed`), and logs it, a failure after "[ERROR] ".
std::string saveLesson(const std::string& path, bool& failed);

// Reads the lesson at `path` (as loadLesson) into `lesson` without applying it; false when it is
// none, `lesson` then as it was. `message` is what loadLesson returns, logged the same way.
bool readLessonFile(const std::string& path, LessonState& lesson, std::string& message);

// A lesson's text from `source`, which names where it came from for the messages (a full path,
// or "the page's address"): read and applied as loadLesson reads and applies a file, with its
// messages and log lines.
bool readLessonText(std::string_view text, const std::string& source, LessonState& lesson,
                    std::string& message);
std::string loadLessonText(std::string_view text, const std::string& source, bool& failed);

// A lesson from `source` refused before its text was read: "Could not load SOURCE: WHY", logged
// as a failure.
std::string refuseLesson(const std::string& source, const std::string& why);

// Reads the lesson at `path` (a regular file of at most LessonDocument::MAX_TEXT_BYTES, refused
// before it is read when larger) and applies it. A file that is not a lesson changes nothing.
// Returns "Loaded a lesson: FULL-PATH" or "Could not load FULL-PATH: WHAT AND WHERE" (then
// `failed`), logged as saveLesson logs.
std::string loadLesson(const std::string& path, bool& failed);

} // namespace trefoil
