#pragma once

#include <trefoilknots/app/SceneShader.h>
#include <trefoilknots/app/Settings.h>

#include <string>

namespace trefoil {

// The scene's two programs and what the learner does to them. The built-in program (the
// scene's own sources, built at start-up into sceneShader) draws whenever it can draw what the
// settings ask; the lesson program (lessonShader) is made at the first frame that asks for a
// switch or a view only it has, and draws while one is asked for. Either can be replaced by an
// edit of its sources, which is kept only when it compiles and links: otherwise the program
// before it goes on drawing and the driver's log is returned. Main thread, context current.
class ScenePrograms {
public:
    enum class Kind { BuiltIn, Lesson };

    // The program the scene draws with under these settings; the lesson program is built here
    // on first need. When the lesson program failed to build, the built-in one.
    static Kind kindFor(const LightingSettings& lighting, const TextureSettings& texture);
    // The program the settings ask for, whether or not it could be built; no GL.
    static Kind wantedFor(const LightingSettings& lighting, const TextureSettings& texture);
    static const SceneShader& shaderFor(Kind kind);
    // The kind's program with the tube views' wireframe and rings drawn in the surfaces' own
    // pass (SURFACE_LINES_FRAGMENT added to its fragment source), built from the kind's sources
    // as they are now the first time it is asked for after they changed. Program 0 when those
    // sources do not take the lines: no "void main()" in the fragment source, or a build that
    // fails (its log is written as every build's is); the lines are then to be drawn apart.
    static const SceneShader& withSurfaceLines(Kind kind);

    // The vertex and fragment sources of a program as the GL was last given them (the three
    // strings of a lesson stage joined), for the shader tab to show.
    static const std::string& vertexSource(Kind kind);
    static const std::string& fragmentSource(Kind kind);

    // Builds a program from the given sources. When it links it replaces the kind's program
    // and sources and true is returned, with `log` empty; otherwise the kind's program stays,
    // `log` holds the compile and link logs as standard output gets them, and false is returned.
    static bool replace(Kind kind, const char* vertex, const char* fragment, std::string& log);
    // Back to the kind's built-in sources (for the lesson program: builds it if it was never
    // made). True when they linked.
    static bool revert(Kind kind, std::string& log);

    // Whether the kind's sources differ from its own: an edit that compiled is drawing. No GL.
    static bool edited(Kind kind);

    // The log of the latest replace or revert (empty when it linked) and whether it linked.
    static const std::string& lastLog();
    static bool lastLinked();

    // Looks up every location of `shader.program` into `shader` (-1 where it has no such name).
    static void lookUpLocations(SceneShader& shader);

    // Deletes the lesson program and both programs with the surfaces' lines, and forgets both
    // programs' edits: the next lesson program is built from its own sources. The built-in
    // program is the start-up's and stays.
    static void releaseLesson();
};

} // namespace trefoil
