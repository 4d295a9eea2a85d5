/*
 * Turns a LessonState into a text document and back, checking values on the way in. visitLesson
 * walks the fields once for both directions: with a Writer it fills a LessonDocument, with a
 * Reader it replaces each field by the document's value. The shader sources are optional and are
 * handled beside that walk. Reading begins from startLesson, which is what lets the compact text
 * leave out values equal to the start's. readLesson hands its result over only when the whole
 * document has passed.
 */
#include <trefoilknots/app/Lesson.h>

#include <trefoilknots/geometry/Torus.h>
#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/lesson/LessonDocument.h>

#include <string>

namespace trefoil {

namespace {

constexpr char FORMAT_NAME[] = "trefoil knots lesson";
// Radii: above 0 and within what the meshes keep finite (checked whole below); turns and the
// distance: any a drag could leave, but finite.
constexpr double LEAST_RADIUS = 1e-30;
constexpr double MOST_RADIUS = 1e18;
constexpr double MOST_TURN = 1e9;
constexpr double MOST_SHININESS = 1000;
constexpr double MOST_LIGHT_POSITION = 1e9;
// Indexed by place in the materials array. The names become part of the pointers in saved lessons,
// so renaming one cuts off the values stored under the old name, and reordering them gives a
// material to another place.
const char* const PLACE_NAMES[PLACE_COUNT] = {"left", "middle", "right", "torus"};
// By LineView and by ViewMesh.
const char* const LINE_VIEW_NAMES[LINE_VIEW_COUNT] = {"path", "rings",     "normals",
                                                      "seam", "wireframe", "frame"};
const char* const VIEW_MESH_NAMES[VIEW_MESH_COUNT] = {"left", "middleAndRight", "torus"};
// Indexed like LessonState::shaders; each is the parent of a "/vertex" and a "/fragment" text.
const char* const PROGRAM_NAMES[2] = {"/shaders/builtIn", "/shaders/lesson"};

// One way through the fields for both directions, so that what is written is what is read.
// The visitor gets each field's pointer, its value, and for numbers its range.
template <typename Visitor> void visitKnot(Visitor& v, const std::string& at, KnotSettings& k) {
    // The knot's own pointer is the prefix, so one function serves both knots: "/knots/left" gives
    // "/knots/left/majorRadius". A field added to the settings is neither saved nor loaded until
    // it is visited here.
    v.radius(at + "/majorRadius", k.majorRadius);
    v.radius(at + "/minorRadius", k.minorRadius);
    v.radius(at + "/tubeRadius", k.tubeRadius);
    v.count(at + "/leaves", k.leaves, KNOT_LEAVES_RANGE.min, KNOT_LEAVES_RANGE.max);
    v.count(at + "/sectors", k.sectors, KNOT_SECTORS_RANGE.min, KNOT_SECTORS_RANGE.max);
    v.count(at + "/sides", k.sides, KNOT_SIDES_RANGE.min, KNOT_SIDES_RANGE.max);
    v.flag(at + "/smooth", k.smooth);
    v.count(at + "/tubeMode", k.tubeMode, 0, 1);
    v.count(at + "/upAxis", k.upAxis, 1, 3);
    v.flag(at + "/insideOut", k.insideOut);
}

template <typename Visitor> void visitColour(Visitor& v, const std::string& at, Vec4& c) {
    // The range holds for each component, alpha included.
    v.vector(at, c, 0, 1);
}

template <typename Visitor> void visitLesson(Visitor& v, LessonState& l) {
    visitKnot(v, "/knots/left", l.panel.flatKnot);
    visitKnot(v, "/knots/middleAndRight", l.panel.smoothKnot);
    TorusSettings& t = l.panel.torus;
    v.radius("/torus/majorRadius", t.majorRadius);
    v.radius("/torus/minorRadius", t.minorRadius);
    v.count("/torus/sectors", t.sectors, TORUS_SECTORS_RANGE.min, TORUS_SECTORS_RANGE.max);
    v.count("/torus/sides", t.sides, TORUS_SIDES_RANGE.min, TORUS_SIDES_RANGE.max);
    v.flag("/torus/smooth", t.smooth);
    v.count("/torus/upAxis", t.upAxis, 1, 3);
    SceneSettings& s = l.panel.scene;
    v.count("/scene/fillMode", s.fillMode, 0, 2);
    v.flag("/scene/torusShown", s.showTorus);
    v.real("/scene/turnX", s.modelAngleX, -MOST_TURN, MOST_TURN);
    v.real("/scene/turnY", s.modelAngleY, -MOST_TURN, MOST_TURN);
    v.real("/scene/distance", s.viewDistance, -MOST_TURN, MOST_TURN);
    ViewSettings& views = s.views;
    v.flag("/views/surface", views.surface);
    v.flag("/views/path", views.path);
    v.flag("/views/rings", views.rings);
    v.flag("/views/normals", views.normals);
    v.flag("/views/seam", views.seam);
    v.flag("/views/wireframe", views.wireframe);
    // Since version 2: the frame view, and the meshes each view is drawn for.
    v.flag("/views/frame", views.frame);
    v.count("/views/frameKind", views.frameKind, 0, 1);
    // Builds one flag per pair of line view and mesh, such as "/views/meshes/path/left". Both
    // indexes follow the order of the name tables, so the tables and the arrays must change
    // together.
    for (int view = 0; view < LINE_VIEW_COUNT; ++view) {
        const std::string at = std::string("/views/meshes/") + LINE_VIEW_NAMES[view];
        ViewMeshes& meshes = views.meshes[static_cast<std::size_t>(view)];
        for (int mesh = 0; mesh < VIEW_MESH_COUNT; ++mesh) {
            v.flag(at + "/" + VIEW_MESH_NAMES[mesh], meshes[static_cast<std::size_t>(mesh)]);
        }
    }
    LightingSettings& light = l.panel.lighting;
    v.vector("/lighting/light/position", light.light.position, -MOST_LIGHT_POSITION,
             MOST_LIGHT_POSITION);
    visitColour(v, "/lighting/light/ambient", light.light.ambient);
    visitColour(v, "/lighting/light/diffuse", light.light.diffuse);
    visitColour(v, "/lighting/light/specular", light.light.specular);
    // Each place has a material of its own, at a pointer such as
    // "/lighting/materials/torus/shininess".
    for (int p = 0; p < PLACE_COUNT; ++p) {
        const std::string at = std::string("/lighting/materials/") + PLACE_NAMES[p];
        MaterialSettings& m = light.materials[static_cast<std::size_t>(p)];
        visitColour(v, at + "/ambient", m.ambient);
        visitColour(v, at + "/diffuse", m.diffuse);
        visitColour(v, at + "/specular", m.specular);
        v.real(at + "/shininess", m.shininess, 0, MOST_SHININESS);
    }
    v.flag("/lighting/ambientTerm", light.ambientTerm);
    v.flag("/lighting/diffuseTerm", light.diffuseTerm);
    v.flag("/lighting/specularTerm", light.specularTerm);
    v.count("/lighting/highlight", light.highlight, 0, 1);
    v.flag("/lighting/specularFacingOnly", light.specularFacingOnly);
    v.flag("/lighting/perVertex", light.perVertex);
    // The bounds given to count are inclusive, so the last choice is one less than their number.
    v.count("/lighting/shadingView", light.shadingView, 0, SHADING_VIEW_CHOICES - 1);
    TextureSettings& texture = l.panel.texture;
    v.count("/texture/filter", texture.filter, 0, 2);
    v.count("/texture/wrap", texture.wrap, 0, 2);
    v.real("/texture/coordScale", texture.coordScale, LEAST_RADIUS, MOST_RADIUS);
    v.flag("/texture/shown", texture.showTexture);
    CameraSettings& camera = l.panel.camera;
    v.real("/camera/fovY", camera.fovY, 1, 179);
    // Near and far are checked here one by one; that near lies before far is checked in
    // readLesson, once both are known.
    v.real("/camera/near", camera.nearPlane, LEAST_RADIUS, MOST_RADIUS);
    v.real("/camera/far", camera.farPlane, LEAST_RADIUS, MOST_RADIUS);
    v.flag("/camera/orthographic", camera.orthographic);
    v.flag("/camera/depthTest", camera.depthTest);
    v.flag("/camera/cullFaces", camera.cullFaces);
    v.flag("/camera/blending", camera.blending);
}

// The visitor that saves. Its methods take references they do not change and ranges they do not
// use, because visitLesson calls Writer and Reader with the same arguments. No range is applied on
// writing.
struct Writer {
    LessonDocument& d;
    void radius(const std::string& at, float& x) { d.setNumber(at, x); }
    void real(const std::string& at, float& x, double, double) { d.setNumber(at, x); }
    void count(const std::string& at, int& x, int, int) { d.setInteger(at, x); }
    void flag(const std::string& at, bool& x) { d.setBoolean(at, x); }
    void vector(const std::string& at, Vec4& c, double, double) {
        // Components go under their index, as in "/lighting/light/ambient/0", which is where
        // Reader::vector looks for them.
        for (std::size_t i = 0; i < c.size(); ++i) {
            d.setNumber(at + "/" + std::to_string(i), c[i]);
        }
    }
};

void writeShaders(LessonDocument& d, const LessonState& lesson) {
    for (std::size_t k = 0; k < lesson.shaders.size(); ++k) {
        // A program without edited sources leaves no entry, and readLesson then leaves its slot
        // empty. Both sources are written together, since reading refuses one without the other.
        if (lesson.shaders[k]) {
            d.setText(std::string(PROGRAM_NAMES[k]) + "/vertex", lesson.shaders[k]->vertex);
            d.setText(std::string(PROGRAM_NAMES[k]) + "/fragment", lesson.shaders[k]->fragment);
        }
    }
}

// The lesson as a document: lessonText's, and the compact text's before it drops the start's
// values.
LessonDocument lessonDocument(const LessonState& lesson) {
    LessonDocument d;
    d.setText("/format", FORMAT_NAME);
    d.setInteger("/version", LESSON_VERSION);
    // visitLesson takes a state it may change, so a const lesson has to be copied for the walk.
    LessonState copy = lesson;
    Writer writer{d};
    visitLesson(writer, copy);
    writeShaders(d, lesson);
    return d;
}

// Floats read as doubles: a value in range whose float would round out of it stays refused
// by the range itself, as every range here is one a float holds.
struct Reader {
    LessonDocument& d;
    void radius(const std::string& at, float& x) {
        // The field's present value goes along as the fallback. In readLesson that is the start's
        // value, so a pointer absent from the document keeps it.
        x = static_cast<float>(d.number(at, x, LEAST_RADIUS, MOST_RADIUS));
    }
    void real(const std::string& at, float& x, double least, double most) {
        x = static_cast<float>(d.number(at, x, least, most));
    }
    void count(const std::string& at, int& x, int least, int most) {
        x = d.integer(at, x, least, most);
    }
    void flag(const std::string& at, bool& x) { x = d.boolean(at, x); }
    void vector(const std::string& at, Vec4& c, double least, double most) {
        // The components are read only if the array has the expected length; otherwise the vector
        // keeps what it held.
        if (d.expectArray(at, c.size())) {
            for (std::size_t i = 0; i < c.size(); ++i) {
                c[i] =
                    static_cast<float>(d.number(at + "/" + std::to_string(i), c[i], least, most));
            }
        }
    }
};

} // namespace

LessonState startLesson() {
    // The shader slots stay empty, which stands for programs without edits.
    LessonState l;
    l.panel.flatKnot = FLAT_KNOT_START;
    l.panel.smoothKnot = SMOOTH_KNOT_START;
    l.panel.torus = TORUS_START;
    l.panel.scene = SCENE_START;
    l.panel.lighting = LIGHTING_START;
    l.panel.texture = TEXTURE_START;
    l.panel.camera = CAMERA_START;
    return l;
}

void takeLessonValues(PanelSettings& settings, const LessonState& lesson) {
    // Copies group by group instead of assigning the whole panel, so that anything else in the
    // settings keeps the caller's value. A new group of lesson values has to be added here as well
    // as in startLesson and visitLesson.
    const PanelSettings& l = lesson.panel;
    settings.flatKnot = l.flatKnot;
    settings.smoothKnot = l.smoothKnot;
    settings.torus = l.torus;
    settings.scene = l.scene;
    settings.lighting = l.lighting;
    settings.texture = l.texture;
    settings.camera = l.camera;
}

std::string lessonText(const LessonState& lesson) {
    return lessonDocument(lesson).dump();
}

std::string compactLessonText(const LessonState& lesson) {
    LessonDocument d = lessonDocument(lesson);
    // Only the differences from the start remain. Edited shader sources survive, as the start's
    // document has none to match them.
    d.dropSameAs(lessonDocument(startLesson()));
    // Format and version equal the start's and so were just dropped, yet readLesson refuses a text
    // without them. They are put back after the drop; set before it, they would be lost again.
    d.setText("/format", FORMAT_NAME);
    d.setInteger("/version", LESSON_VERSION);
    return d.dumpLine();
}

// Returns true and fills lesson, or returns false and fills error; the other argument is left as
// it was. Faults are gathered in the document, so the steps below run on and the outcome is
// decided at the end.
bool readLesson(std::string_view text, LessonState& lesson, std::string& error) {
    LessonDocument d;
    if (d.parse(text)) {
        // With no format entry the fallback "" differs from the name, so a missing format is
        // refused like a wrong one.
        if (d.text("/format", "") != FORMAT_NAME && d.ok()) {
            d.fail("at /format: not \"" + std::string(FORMAT_NAME) + "\": not a lesson");
        }
        if (!d.has("/version")) {
            d.fail("at /version: missing");
        }
        // The upper bound lies far above LESSON_VERSION on purpose: a version one too high passes
        // the range and gets the clearer message below about a newer program.
        const int version = d.integer("/version", LESSON_VERSION, 1, 1 << 30);
        if (d.ok() && version > LESSON_VERSION) {
            d.fail("at /version: " + std::to_string(version) +
                   ", from a newer program (this one reads up to " +
                   std::to_string(LESSON_VERSION) + ")");
        }
    }
    // Read into a local state, so a fault found halfway through cannot leave the caller with a
    // mixture of old and new values.
    LessonState read = startLesson();
    Reader reader{d};
    visitLesson(reader, read);
    for (std::size_t k = 0; k < read.shaders.size(); ++k) {
        const std::string at = PROGRAM_NAMES[k];
        const bool vertex = d.has(at + "/vertex");
        // Unequal answers mean that just one of the two sources is there. With neither, the slot
        // stays empty; with both, they are stored as a pair.
        if (vertex != d.has(at + "/fragment") && d.ok()) {
            d.fail("at " + at + ": a vertex and a fragment source belong together");
        } else if (vertex) {
            EditedSources edited{d.text(at + "/vertex", ""), d.text(at + "/fragment", "")};
            read.shaders[k] = edited;
        }
    }
    if (d.ok()) {
        // Each radius has passed its own range by now, but whether a mesh stays finite depends on
        // the radii together, so they are tested as a set. This waits until every value has been
        // read without a fault.
        const auto knotFinite = [&](const char* at, const KnotSettings& k) {
            if (!TrefoilKnot::inFiniteRange(k.majorRadius, k.minorRadius, k.tubeRadius)) {
                d.fail(std::string("at ") + at + ": radii whose mesh would not be finite");
            }
        };
        knotFinite("/knots/left", read.panel.flatKnot);
        knotFinite("/knots/middleAndRight", read.panel.smoothKnot);
        if (!Torus::inFiniteRange(read.panel.torus.majorRadius, read.panel.torus.minorRadius)) {
            d.fail("at /torus: radii whose mesh would not be finite");
        }
        // Equal planes are refused too: near 1 with far 1 leaves no depth between them.
        if (read.panel.camera.nearPlane >= read.panel.camera.farPlane) {
            d.fail("at /camera: near is not nearer than far");
        }
    }
    if (!d.ok()) {
        error = d.error();
        return false;
    }
    // The one place where the caller's lesson changes, reached only with no fault recorded.
    lesson = read;
    return true;
}

} // namespace trefoil
