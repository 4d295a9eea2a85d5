#include <trefoilknots/app/SceneRenderer.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/SceneShader.h>
#include <trefoilknots/app/ShaderLog.h>
#include <trefoilknots/app/TubeViews.h>
#include <trefoilknots/gl/GlDialect.h>

#include "FillMode.h"

#include <GLFW/glfw3.h>
#include <glad/gl.h>

#include <cmath>

namespace trefoil {

namespace {

constexpr float PLACE_OFFSET = 3.5f; // distance between the three places on the X axis

// Made at the first view turned on; `made` stays false until then.
TubeViews tubeViews;
bool tubeViewsMade = false;

TubeViews::Flags viewFlags(const ViewSettings& v) {
    TubeViews::Flags f;
    f.path = v.path;
    f.rings = v.rings;
    f.normals = v.normals;
    f.seam = v.seam;
    f.wireframe = v.wireframe;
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
    s.matrixModelView = glGetUniformLocation(program, "matrixModelView");
    s.matrixModelViewProjection = glGetUniformLocation(program, "matrixModelViewProjection");
    s.matrixNormal = glGetUniformLocation(program, "matrixNormal");
    s.lightPosition = glGetUniformLocation(program, "lightPosition");
    s.lightAmbient = glGetUniformLocation(program, "lightAmbient");
    s.lightDiffuse = glGetUniformLocation(program, "lightDiffuse");
    s.lightSpecular = glGetUniformLocation(program, "lightSpecular");
    s.materialAmbient = glGetUniformLocation(program, "materialAmbient");
    s.materialDiffuse = glGetUniformLocation(program, "materialDiffuse");
    s.materialSpecular = glGetUniformLocation(program, "materialSpecular");
    s.materialShininess = glGetUniformLocation(program, "materialShininess");
    s.map0 = glGetUniformLocation(program, "map0");
    s.textureUsed = glGetUniformLocation(program, "textureUsed");
    s.vertexPosition = glGetAttribLocation(program, "vertexPosition");
    s.vertexNormal = glGetAttribLocation(program, "vertexNormal");
    s.vertexTexCoord = glGetAttribLocation(program, "vertexTexCoord");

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
    constexpr float fovY = 40.0f;
    constexpr float nearPlane = 0.1f;
    constexpr float farPlane = 100.0f;
    const float aspect = static_cast<float>(s.windowWidth) / static_cast<float>(s.windowHeight);
    const float t = nearPlane * std::tan(fovY * 0.5f * DEG2RAD);
    const float r = t * aspect;
    Matrix4 p;
    p[0] = nearPlane / r;
    p[5] = nearPlane / t;
    p[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    p[11] = -1;
    p[14] = -(2 * farPlane * nearPlane) / (farPlane - nearPlane);
    p[15] = 0;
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

void drawScene() {
    const AppState& s = appState;
    const SceneShader& shader = sceneShader;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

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
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.gridTexture);

    // Each place's model-view-projection, kept for the views drawn after all surfaces.
    Matrix4 placeMvp[3];
    int place = 0;
    const auto uploadMatrices = [&](const Matrix4& model) {
        modelViewMatrix = view * model;
        const Matrix4 modelViewProjection = projectionMatrix * modelViewMatrix;
        placeMvp[place++] = modelViewProjection;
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
    const bool surface = s.views.surface;
    const auto drawTorusIfShown = [&] {
        if (s.showTorus && surface) {
            uploadMaterial(shader, lighting.material(Place::Torus));
            drawMesh(torus, s.torusBuffers);
        }
    };
    const auto drawSurface = [&](const auto& mesh, const MeshBuffers& buffers) {
        if (surface) {
            drawMesh(mesh, buffers);
        }
    };

    uploadMatrices(left);
    glUniform1i(shader.textureUsed, 0);
    uploadMaterial(shader, lighting.material(Place::Left));
    drawSurface(flatKnot, s.flatKnotBuffers);
    drawTorusIfShown();

    uploadMatrices(rotation);
    uploadMaterial(shader, lighting.material(Place::Middle));
    drawSurface(smoothKnot, s.smoothKnotBuffers);
    drawTorusIfShown();

    uploadMatrices(right);
    glUniform1i(shader.textureUsed, 1);
    uploadMaterial(shader, lighting.material(Place::Right));
    drawSurface(smoothKnot, s.smoothKnotBuffers);

    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);

    if (s.views.anyLines() && tubeViewsMade) {
        const TubeViews::Flags flags = viewFlags(s.views);
        using Slot = TubeViews::Slot;
        tubeViews.draw(Slot::FlatKnot, flags, placeMvp[0]);
        tubeViews.draw(Slot::SmoothKnot, flags, placeMvp[1]);
        tubeViews.draw(Slot::SmoothKnot, flags, placeMvp[2]);
        if (s.showTorus) {
            tubeViews.draw(Slot::Torus, flags, placeMvp[0]);
            tubeViews.draw(Slot::Torus, flags, placeMvp[1]);
        }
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
}

} // namespace trefoil
