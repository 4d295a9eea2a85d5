/*
 * Moves lessons between the running program, text and files, and reports each outcome as a message
 * that is both logged and returned. Saving captures the live meshes, application state and edited
 * shaders, turns them into text and writes it. Loading goes the other way in two stages: the text
 * is read into a separate LessonState, and only a lesson read whole is applied to the program.
 * Applying sets the panel's values first and the shader programs after them.
 */
#include <trefoilknots/app/LessonFile.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Notice.h>
#include <trefoilknots/app/SceneActions.h>
#include <trefoilknots/app/ScenePrograms.h>
#include <trefoilknots/files/RegularFileReader.h>
#include <trefoilknots/files/SafeFileWriter.h>
#include <trefoilknots/lesson/LessonDocument.h>

#include <cstdio>

namespace trefoil {

namespace {

// Hands the text back so that a caller can log and return it in one expression. The flush brings
// the line out at once, even where standard output is buffered.
std::string logged(const std::string& text, bool failed) {
    std::printf("%s%s\n", failed ? "[ERROR] " : "", text.c_str());
    std::fflush(stdout);
    return text;
}

// Puts the program in the state of a lesson read, and adds what applying it found to the
// message of the read.
std::string applied(const LessonState& lesson, const std::string& message) {
    const std::string note = applyLesson(lesson);
    // The read has already logged its message, so a line is added only when there is a note, and
    // it repeats the message with the note at its end.
    return note.empty() ? message : logged(message + note, false);
}

} // namespace

LessonState currentLesson() {
    LessonState lesson;
    lesson.panel = PanelSettings::capture(flatKnot, smoothKnot, torus, appState);
    for (const ScenePrograms::Kind kind :
         {ScenePrograms::Kind::BuiltIn, ScenePrograms::Kind::Lesson}) {
        // An unedited program leaves its slot empty, which applyLessonShaders takes as the request
        // to revert. The slot number is the value of the Kind, so the two must stay in step.
        if (ScenePrograms::edited(kind)) {
            lesson.shaders[static_cast<std::size_t>(kind)] = EditedSources{
                ScenePrograms::vertexSource(kind), ScenePrograms::fragmentSource(kind)};
        }
    }
    return lesson;
}

std::string applyLessonShaders(const LessonState& lesson) {
    std::string note;
    const char* const names[2] = {"built-in", "lesson"};
    for (const ScenePrograms::Kind kind :
         {ScenePrograms::Kind::BuiltIn, ScenePrograms::Kind::Lesson}) {
        const std::optional<EditedSources>& wanted = lesson.shaders[static_cast<std::size_t>(kind)];
        std::string log;
        if (wanted) {
            // A program that fails to compile does not stop the loop: its note is added and the
            // other program still gets its turn. The compile log itself is not passed on.
            if (!ScenePrograms::replace(kind, wanted->vertex.c_str(), wanted->fragment.c_str(),
                                        log)) {
                note += std::string("; its edited ") + names[static_cast<int>(kind)] +
                        " program did not compile: the one before draws";
            }
        } else if (ScenePrograms::edited(kind)) {
            // No sources in the lesson means the program's own ones, so edits made before the load
            // must go.
            ScenePrograms::revert(kind, log);
        }
    }
    return note;
}

std::string applyLesson(const LessonState& lesson) {
    // Only the lesson's values: none of the panel's requests of a frame.
    PanelSettings wanted = PanelSettings::capture(flatKnot, smoothKnot, torus, appState);
    takeLessonValues(wanted, lesson);
    // applyTo changes the live objects and returns what changed, which uploadChanges then acts on.
    uploadChanges(wanted.applyTo(flatKnot, smoothKnot, torus, appState));
    return applyLessonShaders(lesson);
}

std::string saveLesson(const std::string& path, bool& failed) {
    // The full path is only for the message; the write uses the path as given.
    const std::string shown = fullPath(path);
    const std::string text = lessonText(currentLesson());
    const FileResult written = SafeFileWriter::write(
        path.c_str(), reinterpret_cast<const unsigned char*>(text.data()), text.size());
    failed = !written;
    if (failed) {
        return logged("Could not save " + shown + ": " + FileResult::stepName(written.step()) +
                          ": " + written.errorText(),
                      true);
    }
    return logged("Saved a lesson: " + shown, false);
}

bool readLessonFile(const std::string& path, LessonState& lesson, std::string& message) {
    const std::string shown = fullPath(path);
    // The size limit is the document's own.
    const RegularFileReader::Contents contents =
        RegularFileReader::read(path.c_str(), LessonDocument::MAX_TEXT_BYTES);
    if (!contents.result) {
        message = refuseLesson(shown, std::string(FileResult::stepName(contents.result.step())) +
                                          ": " + contents.result.errorText());
        return false;
    }
    // A view into the bytes that contents owns, so it must not be kept beyond this function.
    const std::string_view text(reinterpret_cast<const char*>(contents.bytes.get()), contents.size);
    return readLessonText(text, shown, lesson, message);
}

std::string refuseLesson(const std::string& source, const std::string& why) {
    return logged("Could not load " + source + ": " + why, true);
}

bool readLessonText(std::string_view text, const std::string& source, LessonState& lesson,
                    std::string& message) {
    std::string error;
    // A failed read leaves lesson untouched, and message carries the reason together with the
    // source's name.
    if (!readLesson(text, lesson, error)) {
        message = refuseLesson(source, error);
        return false;
    }
    message = logged("Loaded a lesson: " + source, false);
    return true;
}

std::string loadLessonText(std::string_view text, const std::string& source, bool& failed) {
    LessonState lesson;
    std::string message;
    // failed tells only whether the lesson could be read. A shader that does not compile leaves it
    // false and shows up as a note in the returned message.
    failed = !readLessonText(text, source, lesson, message);
    return failed ? message : applied(lesson, message);
}

std::string loadLesson(const std::string& path, bool& failed) {
    LessonState lesson;
    std::string message;
    // Reading comes first and in full, so a refused file changes nothing in the program.
    failed = !readLessonFile(path, lesson, message);
    return failed ? message : applied(lesson, message);
}

} // namespace trefoil
