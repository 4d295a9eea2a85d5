/*
 * Checks that a lesson, the state made up of panel settings and edited shader sources, survives
 * being turned into text and read back, and that a text which breaks the format is refused. A
 * state goes through lessonText or compactLessonText into readLesson, and the result is compared
 * as a whole with the expected state; other tests feed readLesson hand-made JSON or give
 * readLessonFile a path. The state read into is often filled with unusual values first, so a field
 * the reader merely leaves alone shows up as a difference. Failures are reported by a false return
 * and a message, and the tests check both.
 */
#include <trefoilknots/app/Lesson.h>

#include "tests/support/TestFolder.h"
#include <trefoilknots/app/LessonFile.h>
#include <trefoilknots/lesson/LessonDocument.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace trefoil;

namespace {

// A lesson that differs from the start in every field.
LessonState everythingChanged() {
    // Whatever is not assigned below keeps its start value. A field added to LessonState needs a
    // line here too, otherwise the tests cannot tell a field that was carried over from one that
    // was dropped.
    LessonState l = startLesson();
    // These brace lists fill members by position, so reordering or inserting a member in one of
    // the settings structs shifts the values without an error wherever the types still convert.
    l.panel.flatKnot = {2, 0.7f, 0.3f, 5, 90, 8, true, 1, 2, true};
    l.panel.smoothKnot = {1.5f, 0.6f, 0.25f, 7, 300, 30, false, 1, 1, true};
    l.panel.torus = {1.8f, 0.2f, 50, 20, false, 1};
    l.panel.scene = {2, false, 33.5f, -45.25f, 9, {false, true, true, true, true, true, true, 1}};
    // Each view drawn for another choice of meshes, none of them every mesh.
    for (int v = 0; v < LINE_VIEW_COUNT; ++v) {
        for (int m = 0; m < VIEW_MESH_COUNT; ++m) {
            l.panel.scene.views.meshes[v][m] = (v + m) % 2 == 0 || m == v % 3;
        }
    }
    LightingSettings& g = l.panel.lighting;
    g.light = {{1, 2, 3, 1}, {0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 1}, {0.7f, 0.8f, 0.9f, 1}};
    // The factor grows with the index and the divisors differ, so swapping two materials or two
    // ambient channels changes the result. For p = 0, f is 0.1, giving an ambient of 0.1, 0.05,
    // 0.033 and a shininess of 0.7; for p = 1, f is 0.2 and the shininess 1.4. Counting from p + 1
    // keeps the first material from being all zeros.
    for (std::size_t p = 0; p < g.materials.size(); ++p) {
        const float f = 0.1f * static_cast<float>(p + 1);
        g.materials[p] = {{f, f / 2, f / 3, 1}, {f / 4, f, f / 5, 0.5f}, {f, f, f, 1}, 7.0f * f};
    }
    g.ambientTerm = g.diffuseTerm = g.specularTerm = false;
    g.highlight = 1;
    g.specularFacingOnly = g.perVertex = true;
    g.shadingView = 3;
    l.panel.texture = {0, 2, 2.5f, true};
    l.panel.camera = {60, 0.5f, 50, true, false, false, false};
    // Quotes, line breaks and the tab below cannot stand bare inside a JSON string, so these
    // sources come back intact only if the writer escapes them and the reader undoes it.
    l.shaders[0] = EditedSources{"#version 330 core\n// vertex \"edited\"\n", "// fragment\n"};
    l.shaders[1] = EditedSources{"lesson vertex", "lesson fragment\twith a tab"};
    return l;
}

// Swaps the first occurrence only, which is how a case below reaches the left knot's "sectors" in
// the full text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // EXPECT rather than ASSERT, because the fatal form returns without a value and so does not
    // compile in a function that returns a string.
    EXPECT_NE(at, std::string::npos) << from;
    // Calling replace at npos would throw, so a text without the wanted part is handed back
    // unchanged, with the failure already recorded above.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// "0,0,...,0": `count` zeros.
std::string manyZeros(int count) {
    // The first zero has no comma, so the loop starts at 1: a count of 3 gives "0,0,0". The count
    // must be at least 1, as even 0 yields one zero.
    std::string s = "0";
    for (int i = 1; i < count; ++i) {
        s += ",0";
    }
    return s;
}

TEST(LessonTest, EveryFieldComesBackAsItWasWritten) {
    const LessonState written = everythingChanged();
    LessonState read = startLesson();
    std::string error;
    ASSERT_TRUE(readLesson(lessonText(written), read, error)) << error;
    EXPECT_TRUE(read == written);
    // And the start too: nothing depends on a field differing from it.
    ASSERT_TRUE(readLesson(lessonText(startLesson()), read, error)) << error;
    // The second read went into the state still holding the changed lesson, so this passes only if
    // the reader put the start values back over it.
    EXPECT_TRUE(read == startLesson());
}

// The compact text, for a web address, is the same lesson: read over a lesson that differs in
// every field, it gives back the one written, the start included. Each change alone writes that
// field and no other, on one line.
TEST(LessonTest, TheCompactTextIsTheSameLessonInFewerBytes) {
    struct Case {
        std::string name;
        void (*change)(LessonState&);
        std::string field; // as the compact text holds it
    };
    // Numbers are expected as a float widened to double prints: 1.5, -30 and 0.25 are exact and
    // stay short, while 0.7f becomes 0.699999988079071. A colour is the smallest unit written, so
    // changing one channel brings all four, whereas a view's mesh flag is written by itself.
    const Case cases[] = {
        {"start", [](LessonState&) {}, ""},
        {"leaves of the middle and right knots",
         [](LessonState& l) { l.panel.smoothKnot.leaves = 4; },
         R"("knots":{"middleAndRight":{"leaves":4}})"},
        {"a slider", [](LessonState& l) { l.panel.smoothKnot.majorRadius = 1.5f; },
         R"("knots":{"middleAndRight":{"majorRadius":1.5}})"},
        {"a turn", [](LessonState& l) { l.panel.scene.modelAngleY = -30; },
         R"("scene":{"turnY":-30.0})"},
        {"a flag", [](LessonState& l) { l.panel.scene.showTorus = false; },
         R"("scene":{"torusShown":false})"},
        {"one channel of a colour",
         [](LessonState& l) { l.panel.lighting.materials[2].diffuse[1] = 0.25f; },
         R"("right":{"diffuse":[0.699999988079071,0.25,0.699999988079071,1.0]})"},
        {"a view's mesh",
         [](LessonState& l) {
             l.panel.scene.views.meshesOf(LineView::Rings)[static_cast<int>(ViewMesh::Torus)] =
                 false;
         },
         R"("views":{"meshes":{"rings":{"torus":false}}})"},
        {"edited sources",
         [](LessonState& l) {
             // The sources are given vertex first, but the expected text has "fragment" before
             // "vertex".
             l.shaders[1] = EditedSources{"v", "f"};
         },
         R"("shaders":{"lesson":{"fragment":"f","vertex":"v"}})"},
    };
    const std::string head = R"({"format":"trefoil knots lesson",)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LessonState written = startLesson();
        c.change(written);
        const std::string compact = compactLessonText(written);
        EXPECT_EQ(compact.find('\n'), std::string::npos);
        // Searching backwards from position 0 can match only at the very beginning, which makes
        // this a test for a prefix.
        EXPECT_EQ(compact.rfind(head, 0), 0u) << compact;
        // Holds only while the changes are small: the start's compact text is 45 bytes, so the
        // full one must have at least 460. A case with long shader sources would not fit this
        // bound.
        EXPECT_LT(compact.size(), lessonText(written).size() / 10) << compact;
        if (c.field.empty()) {
            // The start differs from itself in nothing, so there is no field to search for; the
            // whole text is compared instead, leaving just the format and the version.
            EXPECT_EQ(compact, head + "\"version\":" + std::to_string(LESSON_VERSION) + "}");
        } else {
            EXPECT_NE(compact.find(c.field), std::string::npos) << compact;
        }
        // The compact text leaves out what equals the start, so the reader has to supply those
        // values itself rather than keep what was there.
        LessonState read = everythingChanged();
        std::string error;
        ASSERT_TRUE(readLesson(compact, read, error)) << error;
        EXPECT_TRUE(read == written);
    }
    const LessonState all = everythingChanged();
    LessonState read = startLesson();
    std::string error;
    ASSERT_TRUE(readLesson(compactLessonText(all), read, error)) << error;
    EXPECT_TRUE(read == all);
}

// The documented names: a lesson written by hand (the fuzzer's seed) puts each value where the
// format says; a field read into the wrong place shows here, though it would read back.
TEST(LessonTest, AHandWrittenLessonLandsWhereTheFormatSays) {
    const TestFolder::Bytes bytes =
        TestFolder::readFile(std::filesystem::path(LESSON_SEEDS) / "lesson.json");
    LessonState read = startLesson();
    std::string error;
    ASSERT_TRUE(readLesson(std::string(bytes.begin(), bytes.end()), read, error)) << error;
    LessonState want = startLesson();
    want.panel.flatKnot = {2, 0.7f, 0.3f, 5, 90, 8, true, 1, 2, true};
    // The views list is shorter than the members it fills; those left out take their default
    // initializers.
    want.panel.scene = {1, false, 30, -45, 6, {true, true, false, false, true, false}};
    want.panel.lighting.specularTerm = false;
    want.panel.lighting.highlight = 1;
    want.panel.lighting.perVertex = true;
    want.panel.lighting.shadingView = 2;
    want.panel.lighting.material(Place::Torus).shininess = 40;
    want.panel.lighting.light.position = {1, 2, 3, 1};
    want.panel.texture = {1, 2, 3, true};
    want.panel.camera = {50, 0.5f, 60, true, true, false, true};
    EXPECT_TRUE(read == want);
    // The lists above go by position, so these two checks tie a value to a member by name: -45
    // next to 30 among the angles, and 60 as the far plane.
    EXPECT_EQ(read.panel.scene.modelAngleY, -45);
    EXPECT_EQ(read.panel.camera.farPlane, 60);
}

// A lesson of an older version, or written by hand, holds only some fields: the others take the
// program's start values, whatever the program shows now.
TEST(LessonTest, MissingFieldsTakeTheStartValues) {
    LessonState read = everythingChanged();
    std::string error;
    ASSERT_TRUE(readLesson(R"({"format": "trefoil knots lesson", "version": 1,
                               "knots": {"left": {"sectors": 90}},
                               "lighting": {"perVertex": true}})",
                           read, error))
        << error;
    // Only the two named fields may move away from the start: the left knot's sectors go from 60
    // to 90.
    LessonState want = startLesson();
    want.panel.flatKnot.sectors = 90;
    want.panel.lighting.perVertex = true;
    EXPECT_TRUE(read == want);
}

// Version 1 had neither the frame view nor a choice of meshes: such a lesson loads with the
// frame off and every view drawn for every mesh, as the program starts.
TEST(LessonTest, AVersionOneLessonDrawsEveryViewForEveryMesh) {
    LessonState read = everythingChanged();
    std::string error;
    ASSERT_TRUE(readLesson(R"({"format": "trefoil knots lesson", "version": 1,
                               "views": {"rings": true, "normals": true}})",
                           read, error))
        << error;
    LessonState want = startLesson();
    want.panel.scene.views.rings = want.panel.scene.views.normals = true;
    EXPECT_TRUE(read == want);
    // Equality with the start says nothing about what the start holds, so the meshes are also
    // compared with EVERY_MESH directly.
    for (const ViewMeshes& meshes : read.panel.scene.views.meshes) {
        EXPECT_EQ(meshes, EVERY_MESH);
    }
}

// Each view's mesh choice has a name of its own: one cleared by hand clears that one alone.
TEST(LessonTest, EachViewsMeshesLandWhereTheFormatSays) {
    // Both lists must follow the index order of the mesh table and have a name for each index up
    // to the counts. A new view or mesh needs its name added here, or the loops read past the end.
    const char* const views[] = {"path", "rings", "normals", "seam", "wireframe", "frame"};
    const char* const meshes[] = {"left", "middleAndRight", "torus"};
    for (int v = 0; v < LINE_VIEW_COUNT; ++v) {
        for (int m = 0; m < VIEW_MESH_COUNT; ++m) {
            // For v = 1 and m = 2 the part inside "meshes" becomes {"rings": {"torus": false}}.
            // "frame" is both a flag of the views and a name inside "meshes", so setting the flag
            // as well shows that the two are kept apart.
            const std::string text = std::string(R"({"format": "trefoil knots lesson", "version": 2,
                              "views": {"frame": true, "frameKind": 1, "meshes": {")") +
                                     views[v] + "\": {\"" + meshes[m] + "\": false}}}}";
            SCOPED_TRACE(text);
            LessonState read = startLesson();
            std::string error;
            ASSERT_TRUE(readLesson(text, read, error)) << error;
            LessonState want = startLesson();
            want.panel.scene.views.frame = true;
            want.panel.scene.views.frameKind = 1;
            want.panel.scene.views.meshes[v][m] = false;
            EXPECT_TRUE(read == want);
        }
    }
}

// A broken or hostile text is refused with what is wrong and where, and changes nothing.
TEST(LessonTest, ABrokenLessonIsRefusedAndChangesNothing) {
    const std::string good = lessonText(startLesson());
    // Left open after a comma: each case adds one member and the closing brace, so the fault under
    // test comes after a valid format and version.
    const std::string head = R"({"format": "trefoil knots lesson", "version": 2, )";
    struct Case {
        // The error is the beginning of the expected message, not all of it, so details such as
        // the column or the offset can vary.
        std::string name, text, error;
    };
    // The path in a message names the field at fault, or the enclosing object when two fields
    // clash, as with near 10 and far 5. The size cases each aim at one limit: 100000 zeros take
    // 199999 bytes, well below the 1048576 allowed, so the array limit is what refuses them. The
    // deep text lacks a key as well, yet the nesting must be what is reported. The longest is
    // 2097152 letters plus 57 bytes around them, 2097209 in all.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "parse error at line "},
        {"empty", "", "parse error at line 1, column 1: "},
        {"not an object", "[1, 2]", "the text is an array, not an object"},
        {"not a lesson", R"({"version": 1})",
         "at /format: not \"trefoil knots lesson\": not a lesson"},
        {"no version", R"({"format": "trefoil knots lesson"})", "at /version: missing"},
        {"newer", replaced(good, "\"version\": 2", "\"version\": 3"),
         "at /version: 3, from a newer program (this one reads up to 2)"},
        {"mesh choice not a flag", head + R"("views": {"meshes": {"rings": {"torus": 1}}}})",
         "at /views/meshes/rings/torus: a number where true or false belongs"},
        {"frame kind", head + R"("views": {"frameKind": 2}})",
         "at /views/frameKind: 2 is out of the range 0 to 1"},
        {"wrong type", replaced(good, "\"sectors\": 60", "\"sectors\": \"sixty\""),
         "at /knots/left/sectors: a text where a number belongs"},
        {"boolean as number", replaced(good, "\"smooth\": false", "\"smooth\": 0"),
         "at /knots/left/smooth: a number where true or false belongs"},
        {"out of range", replaced(good, "\"sectors\": 60", "\"sectors\": 5000"),
         "at /knots/left/sectors: 5000 is out of the range 18 to 720"},
        {"not whole", replaced(good, "\"sectors\": 60", "\"sectors\": 60.5"),
         "at /knots/left/sectors: 60.5 where a whole number belongs"},
        {"infinite", head + R"("scene": {"distance": 1e999}})", "number overflow parsing '1e999'"},
        {"negative radius", head + R"("torus": {"minorRadius": -1}})",
         "at /torus/minorRadius: -1 is out of the range 1e-30 to 1e+18"},
        {"radii not finite",
         head + R"("knots": {"left": {"majorRadius": 1e18, "minorRadius": 1e18}}})",
         "at /knots/left: radii whose mesh would not be finite"},
        {"colour", head + R"("lighting": {"light": {"ambient": [0, 0, 2, 1]}}})",
         "at /lighting/light/ambient/2: 2 is out of the range 0 to 1"},
        {"short colour", head + R"("lighting": {"light": {"ambient": [0, 0, 1]}}})",
         "at /lighting/light/ambient: an array of 3 values where an array of 4 numbers belongs"},
        {"huge array", head + "\"a\": [" + manyZeros(100000) + "]}",
         "at /a: an array of 100000 values, at most 64"},
        {"near beyond far", head + R"("camera": {"near": 10, "far": 5}})",
         "at /camera: near is not nearer than far"},
        {"field of view", head + R"("camera": {"fovY": 180}})",
         "at /camera/fovY: 180 is out of the range 1 to 179"},
        {"half a program", head + R"("shaders": {"lesson": {"vertex": "void main() {}"}}})",
         "at /shaders/lesson: a vertex and a fragment source belong together"},
        {"source not text", head + R"("shaders": {"builtIn": {"vertex": 1, "fragment": ""}}})",
         "at /shaders/builtIn/vertex: a number where a text belongs"},
        {"deep", head + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 8 at offset "},
        {"too long", head + "\"a\": \"" + std::string(2u << 20, 'x') + "\"}",
         "the text is 2097209 bytes, at most 1048576"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a state damaged by one text cannot affect the next.
        LessonState lesson = everythingChanged();
        std::string error;
        EXPECT_FALSE(readLesson(c.text, lesson, error));
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        // Also covers texts whose error comes late, such as the third number of a colour: nothing
        // read before it may reach the caller's lesson.
        EXPECT_TRUE(lesson == everythingChanged());
    }
}

// A file far larger than any lesson is refused before it is read, and changes nothing; one that
// is missing says so.
TEST(LessonTest, AHugeOrMissingFileIsRefusedBeforeReading) {
    TestFolder folder("lesson-files");
    const std::filesystem::path huge = folder.path() / "huge.json";
    TestFolder::writeFile(huge, {'{'});
    // 100u << 20 is 104857600 bytes, a hundred times the longest text readLesson accepts.
    std::filesystem::resize_file(huge, 100u << 20); // sparse: nothing is written
    LessonState lesson = everythingChanged();
    std::string message;
    EXPECT_FALSE(readLessonFile(huge.string(), lesson, message));
    EXPECT_NE(message.find("Could not load " + huge.string() + ": "), std::string::npos) << message;
    // This and the missing-file text below are the system's own wording for EFBIG and ENOENT, so
    // they are searched for inside the message rather than compared with all of it.
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_FALSE(readLessonFile((folder.path() / "missing.json").string(), lesson, message));
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    // Both failed calls were given this same lesson, so one comparison at the end covers the two.
    EXPECT_TRUE(lesson == everythingChanged());
}

} // namespace
