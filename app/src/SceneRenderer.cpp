#include <trefoilknots/app/SceneRenderer.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/LightMarker.h>
#include <trefoilknots/app/ScenePrograms.h>
#include <trefoilknots/app/SceneShader.h>
#include <trefoilknots/app/ShaderLog.h>
#include <trefoilknots/app/TextureView.h>
#include <trefoilknots/app/TubeViews.h>
#include <trefoilknots/gl/GlDialect.h>

#include "FillMode.h"

#include <GLFW/glfw3.h>
#include <glad/gl.h>

#include <cmath>

namespace trefoil {

namespace {

constexpr float PLACE_OFFSET = 3.5f; // distance between the three places on the X axis
constexpr float KNOT_REACH = 2.0f;   // about the farthest a starting knot reaches from its centre

LightMarker lightMarker;
TextureView textureView;

// Made at the first view turned on; `made` stays false until then.
TubeViews tubeViews;
bool tubeViewsMade = false;

// The views drawn for one mesh: those on and chosen for it.
TubeViews::Flags viewFlags(const ViewSettings& v, ViewMesh mesh) {
    TubeViews::Flags f;
    f.path = v.shownFor(LineView::Path, mesh);
    f.rings = v.shownFor(LineView::Rings, mesh);
    f.normals = v.shownFor(LineView::Normals, mesh);
    f.seam = v.shownFor(LineView::Seam, mesh);
    f.wireframe = v.shownFor(LineView::Wireframe, mesh);
    f.frame = v.shownFor(LineView::Frame, mesh);
    f.rotationMinimising = v.frameKind == 1;
    return f;
}

// Uploads one mesh's interleaved vertices and indices; `Mesh` is TrefoilKnot or Torus.
template <typename Mesh> void uploadMesh(const Mesh& mesh, MeshBuffers& buffers) {
    if (buffers.vertexArray == 0) {
        glGenVertexArrays(1, &buffers.vertexArray);
    }
    glBindVertexArray(buffers.vertexArray);

    if (buffers.vertexBuffer == 0) {
        glGenBuffers(1, &buffers.vertexBuffer);
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, mesh.getInterleavedVertexSize(), mesh.getInterleavedVertices(),
                 GL_STATIC_DRAW);

    if (buffers.indexBuffer == 0) {
        glGenBuffers(1, &buffers.indexBuffer);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.getIndexSize(), mesh.getIndices(), GL_STATIC_DRAW);
    meshTrianglesUploaded(buffers, mesh.getIndices(), mesh.getIndexCount(), mesh.getVertexCount());

    const GLsizei stride = mesh.getInterleavedStride();
    glEnableVertexAttribArray(sceneShader.vertexPosition);
    glEnableVertexAttribArray(sceneShader.vertexNormal);
    glEnableVertexAttribArray(sceneShader.vertexTexCoord);
    glVertexAttribPointer(sceneShader.vertexPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(0));
    glVertexAttribPointer(sceneShader.vertexNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(12));
    glVertexAttribPointer(sceneShader.vertexTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(24));
}

template <typename Mesh> void drawMesh(const Mesh& mesh, const MeshBuffers& buffers) {
    drawMeshTriangles(buffers, mesh.getIndexCount());
}

void uploadLight(const SceneShader& shader, const LightSettings& light) {
    glUniform4fv(shader.lightPosition, 1, light.position.data());
    glUniform4fv(shader.lightAmbient, 1, light.ambient.data());
    glUniform4fv(shader.lightDiffuse, 1, light.diffuse.data());
    glUniform4fv(shader.lightSpecular, 1, light.specular.data());
}

void uploadMaterial(const SceneShader& shader, const MaterialSettings& material) {
    glUniform4fv(shader.materialAmbient, 1, material.ambient.data());
    glUniform4fv(shader.materialDiffuse, 1, material.diffuse.data());
    glUniform4fv(shader.materialSpecular, 1, material.specular.data());
    glUniform1f(shader.materialShininess, material.shininess);
}

// The lesson program's switches and views, every frame it draws.
void uploadSwitches(const SceneShader& shader, const AppState& s) {
    const LightingSettings& l = s.lighting;
    glUniform1i(shader.ambientTerm, l.ambientTerm);
    glUniform1i(shader.diffuseTerm, l.diffuseTerm);
    glUniform1i(shader.specularTerm, l.specularTerm);
    glUniform1i(shader.blinnPhong, l.highlight == 1);
    glUniform1i(shader.specularFacingOnly, l.specularFacingOnly);
    glUniform1i(shader.perVertex, l.perVertex);
    glUniform1i(shader.shadingView, l.shadingView);
    glUniform1f(shader.texCoordScale, s.texture.coordScale);
    // The depth view spans the scene as turned now: the places' centres' spread along the line
    // of sight, and the knots' reach about them.
    Matrix4 rotation;
    rotation.rotateY(s.modelAngleY);
    rotation.rotateX(s.modelAngleX);
    const float reach = std::fabs(rotation[2] * PLACE_OFFSET) + KNOT_REACH;
    glUniform1f(shader.depthNear, s.viewDistance - reach);
    glUniform1f(shader.depthFar, s.viewDistance + reach);
}

// The sampler that gives the grid texture the filtering and wrap asked for, or 0 while they are
// the texture's own (trilinear, repeat): then the texture's parameters act, as they always have.
GLuint samplerName = 0;
TextureSettings samplerSettings;
GLuint textureSampler(const TextureSettings& t) {
    if (t.filter == TEXTURE_START.filter && t.wrap == TEXTURE_START.wrap) {
        return 0;
    }
    if (samplerName == 0) {
        glGenSamplers(1, &samplerName);
        samplerSettings.filter = -1; // nothing set yet
    }
    if (t.filter != samplerSettings.filter || t.wrap != samplerSettings.wrap) {
        static constexpr GLint MIN_FILTERS[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
        static constexpr GLint MAG_FILTERS[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
        static constexpr GLint WRAPS[3] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE};
        glSamplerParameteri(samplerName, GL_TEXTURE_MIN_FILTER, MIN_FILTERS[t.filter]);
        glSamplerParameteri(samplerName, GL_TEXTURE_MAG_FILTER, MAG_FILTERS[t.filter]);
        glSamplerParameteri(samplerName, GL_TEXTURE_WRAP_S, WRAPS[t.wrap]);
        glSamplerParameteri(samplerName, GL_TEXTURE_WRAP_T, WRAPS[t.wrap]);
        samplerSettings = t;
    }
    return samplerName;
}

// The pipeline switches turned off for the scene's draws and turned back on after them, so that
// the overlay and the panel draw as they always do. Nothing at all while every switch is on.
class PipelineSwitches {
public:
    explicit PipelineSwitches(const AppState& s)
        : depth(!s.camera.depthTest && glIsEnabled(GL_DEPTH_TEST)),
          cull(!s.camera.cullFaces && glIsEnabled(GL_CULL_FACE)),
          blend(!s.camera.blending && glIsEnabled(GL_BLEND)) {
        set(GL_DEPTH_TEST, depth, false);
        set(GL_CULL_FACE, cull, false);
        set(GL_BLEND, blend, false);
    }
    ~PipelineSwitches() {
        set(GL_DEPTH_TEST, depth, true);
        set(GL_CULL_FACE, cull, true);
        set(GL_BLEND, blend, true);
    }
    PipelineSwitches(const PipelineSwitches&) = delete;
    PipelineSwitches& operator=(const PipelineSwitches&) = delete;

private:
    static void set(GLenum capability, bool turned, bool on) {
        if (turned) {
            on ? glEnable(capability) : glDisable(capability);
        }
    }
    const bool depth;
    const bool cull;
    const bool blend;
};

void deleteMeshBuffers(MeshBuffers& buffers) {
    releaseMeshTriangles(buffers);
    glDeleteBuffers(1, &buffers.vertexBuffer);
    glDeleteBuffers(1, &buffers.indexBuffer);
    buffers.vertexBuffer = 0;
    buffers.indexBuffer = 0;
}

void deleteVertexArray(MeshBuffers& buffers) {
    glDeleteVertexArrays(1, &buffers.vertexArray);
    buffers.vertexArray = 0;
}

} // namespace

void setupGlState() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    gl::clearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
}

bool buildSceneShader() {
    return buildShaderProgram(SCENE_VERTEX_SHADER, SCENE_FRAGMENT_SHADER);
}

bool buildShaderProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertexShader = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    const GLuint program = glCreateProgram();
    sceneShader.program = program;

    gl::setShaderSource(vertexShader, vertexSource);
    gl::setShaderSource(fragmentShader, fragmentSource);
    glCompileShader(vertexShader);
    glCompileShader(fragmentShader);
    // A failed compile does not stop the build: the link then fails and says so too.
    ShaderLog::compiledOrLogged(vertexShader, "===== Vertex Shader Log =====");
    ShaderLog::compiledOrLogged(fragmentShader, "===== Fragment Shader Log =====");

    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    glUseProgram(program);

    SceneShader& s = sceneShader;
    ScenePrograms::lookUpLocations(s);

    uploadLight(s, LIGHTING_START.light);
    uploadMaterial(s, LIGHTING_START.material(Place::Middle));
    glUniform1i(s.map0, 0);
    glUniform1i(s.textureUsed, 1);

    glUseProgram(0);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);

    return ShaderLog::linkedOrLogged(program);
}

void uploadMeshes() {
    uploadMeshes(true, true, true);
}

void uploadMeshes(bool torusChanged, bool flatKnotChanged, bool smoothKnotChanged) {
    if (torusChanged) {
        uploadMesh(torus, appState.torusBuffers);
    }
    if (flatKnotChanged) {
        uploadMesh(flatKnot, appState.flatKnotBuffers);
    }
    if (smoothKnotChanged) {
        uploadMesh(smoothKnot, appState.smoothKnotBuffers);
    }
    if (tubeViewsMade) {
        if (torusChanged) {
            tubeViews.rebuild(TubeViews::Slot::Torus, torus);
        }
        if (flatKnotChanged) {
            tubeViews.rebuild(TubeViews::Slot::FlatKnot, flatKnot);
        }
        if (smoothKnotChanged) {
            tubeViews.rebuild(TubeViews::Slot::SmoothKnot, smoothKnot);
        }
    }
    // The vertex array goes first: unbinding the element buffer while a vertex array is bound
    // would detach it from that array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void prepareTubeViews() {
    if (tubeViewsMade) {
        return;
    }
    tubeViewsMade = true; // a failed build is not tried again every frame
    tubeViews.create();
    tubeViews.rebuild(TubeViews::Slot::Torus, torus);
    tubeViews.rebuild(TubeViews::Slot::FlatKnot, flatKnot);
    tubeViews.rebuild(TubeViews::Slot::SmoothKnot, smoothKnot);
}

void refreshSizesAndViewport() {
    AppState& s = appState;
    glfwGetWindowSize(s.window, &s.windowWidth, &s.windowHeight);
    glfwGetFramebufferSize(s.window, &s.framebufferWidth, &s.framebufferHeight);
    glViewport(0, 0, s.framebufferWidth, s.framebufferHeight);
}

void applySceneProjection() {
    refreshSizesAndViewport();
    const AppState& s = appState;

    // A zero-sized (minimised) window gives an infinite or undefined aspect; the picture comes
    // back with the next non-zero size, so it is not guarded.
    const float fovY = s.camera.fovY;
    const float nearPlane = s.camera.nearPlane;
    const float farPlane = s.camera.farPlane;
    const float aspect = static_cast<float>(s.windowWidth) / static_cast<float>(s.windowHeight);
    Matrix4 p;
    if (s.camera.orthographic) {
        // The box the perspective sees at the scene's distance, so that the picture keeps its
        // size when the projection changes.
        const float t = std::fabs(s.viewDistance) * std::tan(fovY * 0.5f * DEG2RAD);
        const float r = t * aspect;
        p[0] = 1 / r;
        p[5] = 1 / t;
        p[10] = -2 / (farPlane - nearPlane);
        p[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    } else {
        const float t = nearPlane * std::tan(fovY * 0.5f * DEG2RAD);
        const float r = t * aspect;
        p[0] = nearPlane / r;
        p[5] = nearPlane / t;
        p[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        p[11] = -1;
        p[14] = -(2 * farPlane * nearPlane) / (farPlane - nearPlane);
        p[15] = 0;
    }
    projectionMatrix = p;
}

// Filled faces are depth tested and culled; lines and points show every edge and vertex.
void applyFillMode(int mode) {
    setTriangleFill(mode);
    if (mode == 0) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }
}

std::vector<ScreenPoint> knotScreenPoints() {
    const AppState& s = appState;
    Matrix4 view;
    view.translate(0, 0, -s.viewDistance);
    Matrix4 rotation;
    rotation.rotateY(s.modelAngleY);
    rotation.rotateX(s.modelAngleX);
    const float offsets[3] = {-PLACE_OFFSET, 0, PLACE_OFFSET};
    const TrefoilKnot* knots[3] = {&flatKnot, &smoothKnot, &smoothKnot};
    const float width = static_cast<float>(s.windowWidth);
    const float height = static_cast<float>(s.windowHeight);
    std::vector<ScreenPoint> points;
    for (int place = 0; place < 3; ++place) {
        Matrix4 model = rotation;
        model.translate(offsets[place], 0, 0);
        // The scene's own projection, whichever the camera has.
        const Matrix4 m = projectionMatrix * view * model;
        const TrefoilKnot& knot = *knots[place];
        const float* v = knot.getVertices();
        const unsigned int* index = knot.getIndices();
        // A point of the mesh in clip space, then on the screen.
        const auto add = [&](float x, float y, float z) {
            const float cx = m[0] * x + m[4] * y + m[8] * z + m[12];
            const float cy = m[1] * x + m[5] * y + m[9] * z + m[13];
            const float cw = m[3] * x + m[7] * y + m[11] * z + m[15];
            if (cw > 0) {
                points.push_back({(cx / cw + 1) * 0.5f * width, (1 - cy / cw) * 0.5f * height});
            }
        };
        for (unsigned int t = 0; t + 2 < knot.getIndexCount(); t += 3) {
            const float* a = v + 3 * index[t];
            const float* b = v + 3 * index[t + 1];
            const float* c = v + 3 * index[t + 2];
            for (const float* p : {a, b, c}) {
                add(p[0], p[1], p[2]);
            }
            const auto mid = [&](const float* p, const float* q) {
                add((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2);
            };
            mid(a, b);
            mid(b, c);
            mid(c, a);
            add((a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3);
        }
    }
    return points;
}

void drawScene() {
    const AppState& s = appState;
    const ScenePrograms::Kind kind = ScenePrograms::kindFor(s.lighting, s.texture);
    // The wireframe and the rings over a filled surface are drawn in the surface's own pass, by
    // the program that draws with the lines added, and apart where it does not take them (a
    // learner's edit may not): as lines, a frame of every view costs several times the
    // surfaces alone.
    const SceneShader* lined =
        s.views.surfaceLines(s.fillMode) ? &ScenePrograms::withSurfaceLines(kind) : nullptr;
    const bool linesInPass = lined != nullptr && lined->program != 0;
    const SceneShader& shader = linesInPass ? *lined : ScenePrograms::shaderFor(kind);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const PipelineSwitches switches(s);

    Matrix4 view;
    view.translate(0, 0, -s.viewDistance);
    Matrix4 rotation;
    rotation.rotateY(s.modelAngleY);
    rotation.rotateX(s.modelAngleX);

    Matrix4 left = rotation;
    left.translate(-PLACE_OFFSET, 0, 0);
    Matrix4 right = rotation;
    right.translate(PLACE_OFFSET, 0, 0);

    glUseProgram(shader.program);
    const LightingSettings& lighting = s.lighting;
    uploadLight(shader, lighting.light);
    if (kind == ScenePrograms::Kind::Lesson) {
        uploadSwitches(shader, s);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.gridTexture);
    const GLuint sampler = textureSampler(s.texture);
    if (sampler != 0) {
        glBindSampler(0, sampler);
    }

    // Each place's model-view-projection, kept for the views drawn after the surfaces.
    const Matrix4 models[3] = {left, rotation, right};
    Matrix4 placeMvp[3];
    const auto uploadMatrices = [&](int place) {
        modelViewMatrix = view * models[place];
        const Matrix4 modelViewProjection = projectionMatrix * modelViewMatrix;
        placeMvp[place] = modelViewProjection;
        Matrix4 normalMatrix = modelViewMatrix;
        normalMatrix[12] = 0;
        normalMatrix[13] = 0;
        normalMatrix[14] = 0;
        normalMatrix[15] = 1;
        glUniformMatrix4fv(shader.matrixModelView, 1, GL_FALSE, modelViewMatrix.get());
        glUniformMatrix4fv(shader.matrixModelViewProjection, 1, GL_FALSE,
                           modelViewProjection.get());
        glUniformMatrix4fv(shader.matrixNormal, 1, GL_FALSE, normalMatrix.get());
    };
    using Slot = TubeViews::Slot;
    TubeViews::Flags leftFlags = viewFlags(s.views, ViewMesh::Left);
    TubeViews::Flags smoothFlags = viewFlags(s.views, ViewMesh::MiddleAndRight);
    TubeViews::Flags torusFlags = viewFlags(s.views, ViewMesh::Torus);
    // The lines of one mesh drawn in its surface's pass, taken from the views drawn apart.
    struct PassLines {
        int lines = 0; // 1 the wireframe, 2 the rings
        float grid[2] = {0, 0};
        const TubeViews::Colours* colours = nullptr;
    };
    const auto inPass = [&](TubeViews::Flags& f, Slot slot, int sectors, int sides) {
        PassLines p;
        if (linesInPass) {
            p.lines = (f.wireframe ? 1 : 0) | (f.rings ? 2 : 0);
            p.grid[0] = static_cast<float>(sectors);
            p.grid[1] = static_cast<float>(sides);
            p.colours = &TubeViews::colours(slot);
            f.wireframe = f.rings = false;
        }
        return p;
    };
    const PassLines leftLines =
        inPass(leftFlags, Slot::FlatKnot, flatKnot.getSectorCount(), flatKnot.getSideCount());
    const PassLines smoothLines = inPass(smoothFlags, Slot::SmoothKnot, smoothKnot.getSectorCount(),
                                         smoothKnot.getSideCount());
    const PassLines torusLines =
        inPass(torusFlags, Slot::Torus, torus.getSectorCount(), torus.getSideCount());
    const auto uploadPassLines = [&](const PassLines& p) {
        if (linesInPass) {
            glUniform1i(shader.surfaceLines, p.lines);
            glUniform2fv(shader.surfaceGrid, 1, p.grid);
            if (p.colours != nullptr) {
                glUniform4fv(shader.wireframeColour, 1, p.colours->wireframe);
                glUniform4fv(shader.ringsColour, 1, p.colours->rings);
            }
        }
    };

    const bool surface = s.views.surface;
    const auto drawTorusIfShown = [&] {
        if (s.showTorus && surface) {
            uploadMaterial(shader, lighting.material(Place::Torus));
            uploadPassLines(torusLines);
            drawMesh(torus, s.torusBuffers);
        }
    };
    const auto drawKnot = [&](int place, const auto& mesh, const MeshBuffers& buffers) {
        uploadMatrices(place);
        glUniform1i(shader.textureUsed, place == 2 ? 1 : 0);
        uploadMaterial(shader, lighting.material(static_cast<Place>(place)));
        if (surface) {
            uploadPassLines(place == 0 ? leftLines : smoothLines);
            drawMesh(mesh, buffers);
        }
    };
    const auto unbind = [&] {
        if (sampler != 0) {
            glBindSampler(0, 0);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindVertexArray(0);
        glUseProgram(0);
    };
    if (!(s.views.anyLines() && tubeViewsMade)) {
        drawKnot(0, flatKnot, s.flatKnotBuffers);
        drawTorusIfShown();
        drawKnot(1, smoothKnot, s.smoothKnotBuffers);
        drawTorusIfShown();
        drawKnot(2, smoothKnot, s.smoothKnotBuffers);
        unbind();
    } else {
        // The translucent torus last, after the knots' views: otherwise its depth would hide
        // every line of a knot behind it, where the knot itself shows through it.
        drawKnot(0, flatKnot, s.flatKnotBuffers);
        drawKnot(1, smoothKnot, s.smoothKnotBuffers);
        drawKnot(2, smoothKnot, s.smoothKnotBuffers);
        tubeViews.draw(Slot::FlatKnot, leftFlags, placeMvp[0]);
        tubeViews.draw(Slot::SmoothKnot, smoothFlags, placeMvp[1]);
        tubeViews.draw(Slot::SmoothKnot, smoothFlags, placeMvp[2]);
        for (int place = 0; place < 2; ++place) {
            uploadMatrices(place);
            glUniform1i(shader.textureUsed, 0);
            drawTorusIfShown();
        }
        unbind();
        if (s.showTorus) {
            tubeViews.draw(Slot::Torus, torusFlags, placeMvp[0]);
            tubeViews.draw(Slot::Torus, torusFlags, placeMvp[1]);
        }
    }
    if (s.showLightMarker) {
        const float centre[3] = {0, 0, -s.viewDistance};
        lightMarker.draw(lighting.light, centre, projectionMatrix);
    }
    if (s.texture.showTexture) {
        textureView.draw(s.gridTexture, s.framebufferWidth, s.framebufferHeight);
    }
}

void releaseGlObjects() {
    AppState& s = appState;
    deleteMeshBuffers(s.torusBuffers);
    deleteMeshBuffers(s.flatKnotBuffers);
    deleteMeshBuffers(s.smoothKnotBuffers);
    deleteVertexArray(s.torusBuffers);
    deleteVertexArray(s.flatKnotBuffers);
    deleteVertexArray(s.smoothKnotBuffers);
    glDeleteTextures(1, &s.gridTexture);
    s.gridTexture = 0;
    if (tubeViewsMade) {
        tubeViews.destroy();
        tubeViewsMade = false;
    }
    lightMarker.destroy();
    textureView.destroy();
    glDeleteSamplers(1, &samplerName);
    samplerName = 0;
}

} // namespace trefoil
