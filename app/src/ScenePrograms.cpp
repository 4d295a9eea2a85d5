/*
 * Keeps the shader sources and linked programs of two kinds, built-in and lesson, and for each a
 * variant that also draws lines on the surfaces. New sources are compiled first and take over only
 * if they link, so a failed edit leaves the earlier program drawing. The lesson program is built
 * when first wanted and the variants when first asked for; a failure is remembered so that it is
 * not repeated every frame. The calls that build or delete programs need a current OpenGL context.
 */
#include <trefoilknots/app/ScenePrograms.h>

#include <trefoilknots/app/ShaderBuild.h>

#include <glad/gl.h>

namespace trefoil {

namespace {

struct Sources {
    bool known = false; // false until first asked for: then the built-in text
    std::string vertex;
    std::string fragment;
};
Sources builtInSources;
Sources lessonSources;
bool lessonTried = false; // a failed lesson build is not tried again every frame
// Each kind's program with the surfaces' lines; tried once per change of the kind's sources.
SceneShader linedShaders[2];
bool linedTried[2] = {false, false};
// The outcome of the latest replace of either kind, which includes a revert and the first lesson
// build. Building a variant with lines does not touch it.
std::string latestLog;
bool latestLinked = true;

std::string joined(const char* a, const char* b, const char* c) {
    return std::string(a) + b + c;
}

// A program's own sources, as the program was built with them.
Sources ownSources(ScenePrograms::Kind kind) {
    Sources s;
    s.known = true;
    if (kind == ScenePrograms::Kind::BuiltIn) {
        s.vertex = SCENE_VERTEX_SHADER;
        s.fragment = SCENE_FRAGMENT_SHADER;
    } else {
        // The version line must lead: GLSL accepts #version only ahead of everything but comments
        // and white space.
        s.vertex = joined(LESSON_VERSION_LINE, LESSON_COMMON, LESSON_VERTEX_BODY);
        s.fragment = joined(LESSON_VERSION_LINE, LESSON_COMMON, LESSON_FRAGMENT_BODY);
    }
    return s;
}

// Fills the sources in on first use. The reference is to the kept object itself, so a later
// replace or revert changes the text behind it.
Sources& sourcesOf(ScenePrograms::Kind kind) {
    Sources& s = kind == ScenePrograms::Kind::BuiltIn ? builtInSources : lessonSources;
    if (!s.known) {
        s = ownSources(kind);
    }
    return s;
}

SceneShader& shaderOf(ScenePrograms::Kind kind) {
    return kind == ScenePrograms::Kind::BuiltIn ? sceneShader : lessonShader;
}

// The colours of the views, which the lesson program takes as uniforms so that they are
// written once, here and in the tests.
void setViewColours(const SceneShader& s) {
    glUniform3fv(s.frontFaceColour, 1, FRONT_FACE_COLOUR);
    glUniform3fv(s.backFaceColour, 1, BACK_FACE_COLOUR);
    // Six colours of three floats each, passed as one run of 18 from the first.
    glUniform3fv(s.mipmapColours, 6, &MIPMAP_LEVEL_COLOURS[0][0]);
}

// A linked program into `shader`: its locations and the uniforms no frame sets.
void take(SceneShader& shader, GLuint program) {
    // Cleared first, so that no location of an earlier program survives. An old program is not
    // deleted here; the caller must have done that, or its name is lost.
    shader = SceneShader();
    shader.program = program;
    ScenePrograms::lookUpLocations(shader);
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    // glUniform calls write to the program in use, so the new one has to be bound before them.
    glUseProgram(program);
    glUniform1i(shader.map0, 0);
    setViewColours(shader);
    glUseProgram(static_cast<GLuint>(previous));
}

// Forgets the kind's program with the lines: the next one is built from its sources then.
void dropLined(ScenePrograms::Kind kind) {
    // The kind's number is the index into both arrays of the variants.
    const int k = static_cast<int>(kind);
    if (linedShaders[k].program != 0) {
        glDeleteProgram(linedShaders[k].program);
    }
    linedShaders[k] = SceneShader();
    linedTried[k] = false;
}

} // namespace

// A uniform the program does not use gets location -1, which glUniform calls ignore, so one list
// of names serves programs that use different parts of it. Attributes can come back as -1 too.
void ScenePrograms::lookUpLocations(SceneShader& s) {
    const GLuint program = s.program;
    const auto uniform = [&](const char* name) { return glGetUniformLocation(program, name); };
    s.matrixModelView = uniform("matrixModelView");
    s.matrixModelViewProjection = uniform("matrixModelViewProjection");
    s.matrixNormal = uniform("matrixNormal");
    s.lightPosition = uniform("lightPosition");
    s.lightAmbient = uniform("lightAmbient");
    s.lightDiffuse = uniform("lightDiffuse");
    s.lightSpecular = uniform("lightSpecular");
    s.materialAmbient = uniform("materialAmbient");
    s.materialDiffuse = uniform("materialDiffuse");
    s.materialSpecular = uniform("materialSpecular");
    s.materialShininess = uniform("materialShininess");
    s.map0 = uniform("map0");
    s.textureUsed = uniform("textureUsed");
    s.ambientTerm = uniform("ambientTerm");
    s.diffuseTerm = uniform("diffuseTerm");
    s.specularTerm = uniform("specularTerm");
    s.blinnPhong = uniform("blinnPhong");
    s.specularFacingOnly = uniform("specularFacingOnly");
    s.perVertex = uniform("perVertex");
    s.shadingView = uniform("shadingView");
    s.texCoordScale = uniform("texCoordScale");
    s.depthNear = uniform("depthNear");
    s.depthFar = uniform("depthFar");
    s.frontFaceColour = uniform("frontFaceColour");
    s.backFaceColour = uniform("backFaceColour");
    s.mipmapColours = uniform("mipmapColours");
    s.surfaceLines = uniform("surfaceLines");
    s.surfaceGrid = uniform("surfaceGrid");
    s.wireframeColour = uniform("wireframeColour");
    s.ringsColour = uniform("ringsColour");
    s.vertexPosition = glGetAttribLocation(program, "vertexPosition");
    s.vertexNormal = glGetAttribLocation(program, "vertexNormal");
    s.vertexTexCoord = glGetAttribLocation(program, "vertexTexCoord");
}

ScenePrograms::Kind ScenePrograms::wantedFor(const LightingSettings& lighting,
                                             const TextureSettings& texture) {
    // The scale is compared exactly: 1 can stay with the built-in program, while 1.5 needs the
    // lesson's.
    return lighting.builtInModel() && texture.coordScale == 1 ? Kind::BuiltIn : Kind::Lesson;
}

// The kind that can really be drawn, which may differ from the wanted one: if the lesson program
// does not build, the built-in one stands in. The first call that needs the lesson program builds
// it.
ScenePrograms::Kind ScenePrograms::kindFor(const LightingSettings& lighting,
                                           const TextureSettings& texture) {
    if (wantedFor(lighting, texture) == Kind::BuiltIn) {
        return Kind::BuiltIn;
    }
    if (lessonShader.program == 0 && !lessonTried) {
        // Set before the build, so that a failure counts as tried; later calls then return the
        // built-in kind at once, until a replace of the lesson succeeds or releaseLesson clears
        // the flag.
        lessonTried = true;
        std::string log;
        revert(Kind::Lesson, log);
    }
    return lessonShader.program != 0 ? Kind::Lesson : Kind::BuiltIn;
}

const SceneShader& ScenePrograms::shaderFor(Kind kind) {
    return shaderOf(kind);
}

// Makes the variant by renaming the fragment shader's main and appending a text that has to bring
// the new main. On failure the returned shader has program 0, which the caller must check before
// drawing with it.
const SceneShader& ScenePrograms::withSurfaceLines(Kind kind) {
    const int k = static_cast<int>(kind);
    if (linedTried[k]) {
        return linedShaders[k];
    }
    linedTried[k] = true;
    static const std::string MAIN = "void main()";
    // A copy, so that the kept source, which the panel can show and edited compares, stays free of
    // the added lines.
    std::string fragment = fragmentSource(kind);
    const std::size_t at = fragment.find(MAIN);
    // Only the exact spelling in MAIN is found; a source with "void main(void)" gets no variant.
    if (at == std::string::npos) {
        return linedShaders[k];
    }
    fragment.replace(at, MAIN.size(), SURFACE_LINES_MAIN_NAME);
    fragment += SURFACE_LINES_FRAGMENT;
    const GLuint program = ShaderBuild::program(vertexSource(kind).c_str(), fragment.c_str());
    if (program == 0) {
        return linedShaders[k];
    }
    take(linedShaders[k], program);
    return linedShaders[k];
}

const std::string& ScenePrograms::vertexSource(Kind kind) {
    return sourcesOf(kind).vertex;
}

const std::string& ScenePrograms::fragmentSource(Kind kind) {
    return sourcesOf(kind).fragment;
}

// On failure the log says why, and the program, its sources and its variant all stay. On success
// the log comes back empty.
bool ScenePrograms::replace(Kind kind, const char* vertex, const char* fragment, std::string& log) {
    log.clear();
    const GLuint program = ShaderBuild::program(vertex, fragment, &log);
    if (program == 0) {
        latestLog = log;
        latestLinked = false;
        return false;
    }
    latestLog.clear();
    latestLinked = true;
    // A program that links may still have left warnings; they are of no use once it draws.
    log.clear();
    SceneShader& shader = shaderOf(kind);
    if (shader.program != 0) {
        glDeleteProgram(shader.program);
    }
    take(shader, program);
    // Fetched through sourcesOf so that known is set; otherwise the next reading would put the
    // built-in text over the new one.
    Sources& sources = sourcesOf(kind);
    sources.vertex = vertex;
    sources.fragment = fragment;
    // The variant was made from the old sources.
    dropLined(kind);
    return true;
}

bool ScenePrograms::revert(Kind kind, std::string& log) {
    Sources& sources = sourcesOf(kind);
    // Makes the next sourcesOf fetch the program's own text again.
    sources.known = false;
    // The built-in text, fetched afresh; copied, as replace overwrites the sources it is given.
    const std::string vertex = vertexSource(kind);
    const std::string fragment = fragmentSource(kind);
    return replace(kind, vertex.c_str(), fragment.c_str(), log);
}

// Compares the texts, so an edit that is typed back to the original no longer counts as one.
bool ScenePrograms::edited(Kind kind) {
    const Sources& now = sourcesOf(kind);
    const Sources own = ownSources(kind);
    return now.vertex != own.vertex || now.fragment != own.fragment;
}

const std::string& ScenePrograms::lastLog() {
    return latestLog;
}

bool ScenePrograms::lastLinked() {
    return latestLinked;
}

// Deletes the lesson program and both variants and forgets sources and log, so that all are made
// anew when next wanted. The program in sceneShader is not touched. To be called while the context
// still exists.
void ScenePrograms::releaseLesson() {
    if (lessonShader.program != 0) {
        glDeleteProgram(lessonShader.program);
    }
    lessonShader = SceneShader();
    lessonTried = false;
    dropLined(Kind::BuiltIn);
    dropLined(Kind::Lesson);
    builtInSources = Sources();
    lessonSources = Sources();
    latestLog.clear();
    latestLinked = true;
}

} // namespace trefoil
