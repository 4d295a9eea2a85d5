/*
 * Drives the app's renderer in a real GL context and checks it by reading back what GL holds:
 * program locations and uniforms, fixed state, buffer bytes, recorded draws and finished pixels.
 * The tests share the global meshes, appState, sceneShader and projectionMatrix, so each sets the
 * fields it depends on before drawing, and temporary textures or programs are taken out of that
 * state before they are deleted. Draw checks go through recordFrame(), which swaps glad's
 * glDrawElements pointer for one frame and reads the uniforms at each scene draw. Pixel checks
 * call drawFrame() first and then readFrame(), and compare regions of a 1500 x 500 picture with y
 * up.
 */
#include "tests/app/AppFixture.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Frame.h>
#include <trefoilknots/app/Input.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/app/SceneShader.h>

#include <GLFW/glfw3.h>
#include <glad/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

using SceneRendererTest = AppTest;

TEST_F(SceneRendererTest, ShaderSourcesAreTheScenesOwn) {
    // Both start with an empty line and end every line, the last included, with a line feed.
    for (const char* source : {SCENE_VERTEX_SHADER, SCENE_FRAGMENT_SHADER}) {
        // A std::string copy gives front, back and find; the array's terminating null is not part
        // of it, so back() is the last character of the source.
        const std::string text = source;
        EXPECT_EQ(text.front(), '\n');
        EXPECT_EQ(text.back(), '\n');
        // 43 is the length of the expected header: 1 for the first line feed, 28 + 1 for the
        // comment line and 12 + 1 for the version line.
        EXPECT_EQ(text.substr(0, 43), "\n// GLSL version (OpenGL 3.3)\n#version 330\n");
        EXPECT_EQ(text.find('\t'), std::string::npos);
    }
    // The exact lengths, without the terminating null, make any added or dropped character fail
    // here. An intended edit of either shader has to change its number too.
    EXPECT_EQ(std::strlen(SCENE_VERTEX_SHADER), 632u);
    EXPECT_EQ(std::strlen(SCENE_FRAGMENT_SHADER), 1715u);
}

// GL gives location -1 to a name that is not active in the linked program, which includes a
// uniform the compiler dropped because nothing uses it. Asking for 0 or more therefore shows both
// that the name is spelt right and that the shader uses it.
TEST_F(SceneRendererTest, ProgramLinksWithEveryLocation) {
    ASSERT_NE(sceneShader.program, 0u);
    // Starts as a failure, so a query that writes nothing cannot pass.
    GLint linked = GL_FALSE;
    glGetProgramiv(sceneShader.program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    // Pairs each location stored in sceneShader with its name, which serves only to label a
    // failure.
    const struct {
        const char* name;
        int location;
    } locations[] = {
        {"matrixModelView", sceneShader.matrixModelView},
        {"matrixModelViewProjection", sceneShader.matrixModelViewProjection},
        {"matrixNormal", sceneShader.matrixNormal},
        {"lightPosition", sceneShader.lightPosition},
        {"lightAmbient", sceneShader.lightAmbient},
        {"lightDiffuse", sceneShader.lightDiffuse},
        {"lightSpecular", sceneShader.lightSpecular},
        {"materialAmbient", sceneShader.materialAmbient},
        {"materialDiffuse", sceneShader.materialDiffuse},
        {"materialSpecular", sceneShader.materialSpecular},
        {"materialShininess", sceneShader.materialShininess},
        {"map0", sceneShader.map0},
        {"textureUsed", sceneShader.textureUsed},
        {"vertexPosition", sceneShader.vertexPosition},
        {"vertexNormal", sceneShader.vertexNormal},
        {"vertexTexCoord", sceneShader.vertexTexCoord},
    };
    for (const auto& l : locations) {
        SCOPED_TRACE(l.name);
        EXPECT_GE(l.location, 0);
    }
    // The attribute layout the vertex arrays rely on.
    EXPECT_EQ(sceneShader.vertexPosition, 0);
    // expectUploaded() looks for the same numbers: 1 is the attribute at byte 12 of a vertex
    // record, 2 the one at byte 24.
    EXPECT_EQ(sceneShader.vertexNormal, 1);
    EXPECT_EQ(sceneShader.vertexTexCoord, 2);
}

TEST_F(SceneRendererTest, ConstantUniformsReadBack) {
    ASSERT_TRUE(buildSceneShader()); // fresh values: frames change the per-draw ones
    const GLuint program = sceneShader.program;
    // The values can be compared exactly: a float uniform is stored as given, and the same
    // literals are written here.
    const struct {
        const char* name;
        int location;
        float expected[4];
    } vectors[] = {
        {"lightPosition", sceneShader.lightPosition, {0, 0, 1, 0}},
        {"lightAmbient", sceneShader.lightAmbient, {0.3f, 0.3f, 0.3f, 1}},
        {"lightDiffuse", sceneShader.lightDiffuse, {0.9f, 0.9f, 0.9f, 1}},
        {"lightSpecular", sceneShader.lightSpecular, {1, 1, 1, 1}},
        {"materialAmbient", sceneShader.materialAmbient, {0.5f, 0.5f, 0.5f, 1}},
        {"materialDiffuse", sceneShader.materialDiffuse, {0.7f, 0.7f, 0.7f, 1}},
        {"materialSpecular", sceneShader.materialSpecular, {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        float value[4] = {};
        glGetUniformfv(program, v.location, value);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(value[i], v.expected[i]);
        }
    }
    float shininess = 0;
    glGetUniformfv(program, sceneShader.materialShininess, &shininess);
    EXPECT_EQ(shininess, 16.0f);
    // Both start at -1 because 0 is a valid answer: a query that failed would otherwise look like
    // map0 on texture unit 0.
    GLint map0 = -1;
    GLint textureUsed = -1;
    glGetUniformiv(program, sceneShader.map0, &map0);
    glGetUniformiv(program, sceneShader.textureUsed, &textureUsed);
    EXPECT_EQ(map0, 0);
    // 1 is the value straight after the build. Frames overwrite it for each draw, as
    // EachPlaceDrawsItsMeshWithItsMaterial shows with 0 for the plain meshes.
    EXPECT_EQ(textureUsed, 1);
    // Building has to bind the program to set its uniforms; this checks that it is unbound again
    // afterwards.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

TEST_F(SceneRendererTest, BrokenShaderWritesTheDriversLog) {
    // buildShaderProgram() stores its result in the global sceneShader, so the working program and
    // its locations are kept here and put back below.
    const SceneShader saved = sceneShader;
    StdoutCapture capture;
    // The vertex shader uses an undeclared name and cannot compile, while the fragment shader is
    // the scene's valid one. So one shader log and the program log are expected, and no fragment
    // log.
    const bool linked = buildShaderProgram("#version 330\nvoid main() { gl_Position = oops; }\n",
                                           SCENE_FRAGMENT_SHADER);
    const std::string log = capture.text();
    const GLuint broken = sceneShader.program;
    // Restored before the first check, since a failed ASSERT returns at once and would leave the
    // broken program in place for whatever draws next.
    sceneShader = saved;
    glDeleteProgram(broken);

    EXPECT_FALSE(linked);
    const size_t header = log.find("===== Vertex Shader Log =====\n");
    ASSERT_NE(header, std::string::npos) << log;
    // Position 0 means that nothing was printed ahead of the vertex shader's log.
    EXPECT_EQ(header, 0u) << log;
    EXPECT_NE(log.find("oops"), std::string::npos) << "the driver's text names the fault: " << log;
    EXPECT_EQ(log.find("===== Fragment Shader Log ====="), std::string::npos) << log;
    EXPECT_NE(log.find("===== GLSL Program Log =====\n"), std::string::npos) << log;
}

TEST_F(SceneRendererTest, FixedStateReadsBack) {
    // Called again here so that the values read below are those it sets, not ones left by an
    // earlier frame or fill mode.
    setupGlState();
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint cullFace = 0;
    GLint frontFace = 0;
    GLint depthFunc = 0;
    GLint clearStencil = -1;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearStencil);
    EXPECT_EQ(cullFace, GL_BACK);
    EXPECT_EQ(frontFace, GL_CCW);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(clearStencil, 0);
    // Starts at 1, the opposite of the expected 0, so that an unwritten component shows up.
    float clearColour[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    for (float c : clearColour) {
        EXPECT_EQ(c, 0.0f);
    }
    float clearDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 1.0f);
}

TEST_F(SceneRendererTest, PerspectiveMatchesTheWindow) {
    applySceneProjection();
    EXPECT_EQ(appState.windowWidth, 1500);
    EXPECT_EQ(appState.windowHeight, 500);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], appState.framebufferWidth);
    EXPECT_EQ(viewport[3], appState.framebufferHeight);

    const Matrix4& p = projectionMatrix;
    // The entry is near / (aspect x half height): near is 0.1, the aspect 1500 / 500 = 3, and
    // 0.036397025 is half the height of the near plane, 0.1 x tan 20 degrees.
    EXPECT_FLOAT_EQ(p[0], 0.1f / (3.0f * 0.036397025f));
    // The same without the aspect: 0.1 / 0.036397025 = 2.7474773.
    EXPECT_FLOAT_EQ(p[5], 2.7474773f);
    // With near 0.1 and far 100 this is -(100 + 0.1) / (100 - 0.1) = -100.1 / 99.9.
    EXPECT_FLOAT_EQ(p[10], -1.002002f);
    // This entry makes clip w equal to -z, the distance in front of the eye, by which the division
    // below shrinks far things.
    EXPECT_EQ(p[11], -1.0f);
    // -2 x 100 x 0.1 / (100 - 0.1) = -20 / 99.9.
    EXPECT_FLOAT_EQ(p[14], -0.2002002f);
    // All entries not checked above: the frustum is symmetric, so there is no offset or shear.
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i], 0.0f);
    }

    // Points on the near and far planes land on depth -1 and +1; the frustum's corners on the
    // edges of clip space.
    const struct {
        float x, y, z, ndcX, ndcY, ndcZ;
    } points[] = {
        {0, 0, -0.1f, 0, 0, -1},
        {0, 0, -100, 0, 0, 1},
        {3 * 0.036397025f, 0.036397025f, -0.1f, 1, 1, -1},
        {-3 * 0.036397025f * 1000, -0.036397025f * 1000, -100, -1, -1, 1},
    };
    for (const auto& q : points) {
        SCOPED_TRACE(testing::Message() << q.x << ", " << q.y << ", " << q.z);
        // Entries are column-major and the point's own w is 1, so the last column is added as it
        // is. For the far corner, x = -109.19 gives cx of about -100 and cw = 100, hence -1.
        const float cx = p[0] * q.x + p[4] * q.y + p[8] * q.z + p[12];
        const float cy = p[1] * q.x + p[5] * q.y + p[9] * q.z + p[13];
        const float cz = p[2] * q.x + p[6] * q.y + p[10] * q.z + p[14];
        const float cw = p[3] * q.x + p[7] * q.y + p[11] * q.z + p[15];
        EXPECT_NEAR(cx / cw, q.ndcX, 1e-5f);
        EXPECT_NEAR(cy / cw, q.ndcY, 1e-5f);
        EXPECT_NEAR(cz / cw, q.ndcZ, 1e-5f);
    }
}

// Reads a whole buffer object back.
template <typename T> std::vector<T> bufferContents(GLenum target, GLuint buffer) {
    // Leaves the target unbound at the end. For GL_ELEMENT_ARRAY_BUFFER that binding belongs to
    // the bound vertex array, which is why expectUploaded() reads the indices itself, through the
    // vertex array, instead of calling this.
    glBindBuffer(target, buffer);
    GLint size = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    // GL reports the size in bytes; the vector needs it in elements.
    std::vector<T> data(static_cast<size_t>(size) / sizeof(T));
    glGetBufferSubData(target, 0, size, data.data());
    glBindBuffer(target, 0);
    return data;
}

// Compares one mesh with what GL holds for it, byte for byte, and checks the layout its vertex
// array records. A failed ASSERT leaves only this helper: the calling test goes on with its next
// line.
template <typename Mesh> void expectUploaded(const Mesh& mesh, const MeshBuffers& buffers) {
    ASSERT_NE(buffers.vertexArray, 0u);
    ASSERT_NE(buffers.vertexBuffer, 0u);
    ASSERT_NE(buffers.indexBuffer, 0u);
    const auto vertices = bufferContents<float>(GL_ARRAY_BUFFER, buffers.vertexBuffer);
    // Checked before the comparison, because memcmp over differing sizes would read past the end
    // of the shorter data. The 4 is the size of a float.
    ASSERT_EQ(vertices.size() * 4, mesh.getInterleavedVertexSize());
    EXPECT_EQ(std::memcmp(vertices.data(), mesh.getInterleavedVertices(), vertices.size() * 4), 0);
    // The index buffer is the one the vertex array records, and so are the three attributes
    // pointing into the vertex buffer's records.
    glBindVertexArray(buffers.vertexArray);
    // A vertex record is 8 floats, 32 bytes: three floats at byte 0, three at 12 and two at 24.
    // The locations are those that ProgramLinksWithEveryLocation fixes.
    const struct {
        GLuint location;
        GLint size;
        std::uintptr_t offset;
    } attributes[] = {{0, 3, 0}, {1, 3, 12}, {2, 2, 24}};
    for (const auto& a : attributes) {
        SCOPED_TRACE(testing::Message() << "attribute " << a.location);
        GLint enabled = 0, size = 0, stride = 0, type = 0, normalized = -1, source = 0;
        glGetVertexAttribiv(a.location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(a.location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(a.location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        glGetVertexAttribiv(a.location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        glGetVertexAttribiv(a.location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
        // An attribute keeps the buffer that was bound when its pointer was set, so this still
        // names the vertex buffer although GL_ARRAY_BUFFER is unbound by now.
        glGetVertexAttribiv(a.location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &source);
        // With a buffer bound to the attribute, GL returns the byte offset into it in the form of
        // a pointer.
        void* pointer = nullptr;
        glGetVertexAttribPointerv(a.location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        EXPECT_EQ(enabled, GL_TRUE);
        EXPECT_EQ(size, a.size);
        EXPECT_EQ(stride, 32);
        EXPECT_EQ(type, GL_FLOAT);
        EXPECT_EQ(normalized, GL_FALSE);
        EXPECT_EQ(static_cast<GLuint>(source), buffers.vertexBuffer);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), a.offset);
    }
    GLint elementBuffer = 0;
    // Answers for the vertex array bound above, whose own record the element buffer binding is.
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    EXPECT_EQ(static_cast<GLuint>(elementBuffer), buffers.indexBuffer);
    GLint size = 0;
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    // Stops here on a mismatch: the read below copies size bytes into a vector sized from the
    // mesh, and a larger buffer would overrun it.
    ASSERT_EQ(static_cast<unsigned>(size), mesh.getIndexSize());
    std::vector<unsigned> indices(mesh.getIndexCount());
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, size, indices.data());
    glBindVertexArray(0);
    EXPECT_EQ(std::memcmp(indices.data(), mesh.getIndices(), size), 0);
}

// The vertex array refers to its buffers by name, so a new upload has to refill the same objects.
// The names are compared before and after a key that changes the knots' shape, and the bytes after
// each change.
TEST_F(SceneRendererTest, UploadHoldsTheMeshesBytesAndKeepsNamesOnReupload) {
    expectUploaded(torus, appState.torusBuffers);
    expectUploaded(flatKnot, appState.flatKnotBuffers);
    expectUploaded(smoothKnot, appState.smoothKnotBuffers);
    // A copy of the names, since the upload works on the fields of appState.
    const MeshBuffers before = appState.smoothKnotBuffers;
    const unsigned oldCount = smoothKnot.getIndexCount();

    onKey(appState.window, GLFW_KEY_N, 0, GLFW_PRESS, 0);
    ASSERT_EQ(smoothKnot.getLeavesCount(), 4);
    EXPECT_EQ(appState.smoothKnotBuffers.vertexArray, before.vertexArray);
    EXPECT_EQ(appState.smoothKnotBuffers.vertexBuffer, before.vertexBuffer);
    EXPECT_EQ(appState.smoothKnotBuffers.indexBuffer, before.indexBuffer);
    expectUploaded(flatKnot, appState.flatKnotBuffers);
    expectUploaded(smoothKnot, appState.smoothKnotBuffers);
    EXPECT_EQ(smoothKnot.getIndexCount(), oldCount); // same sizes, new contents

    // Space turns both knots inside out: what is drawn must change with them.
    onKey(appState.window, GLFW_KEY_SPACE, 0, GLFW_PRESS, 0);
    expectUploaded(flatKnot, appState.flatKnotBuffers);
    expectUploaded(smoothKnot, appState.smoothKnotBuffers);
    // Turns the knots a second time; it is also the last upload before the bindings are read
    // below.
    onKey(appState.window, GLFW_KEY_SPACE, 0, GLFW_PRESS, 0);

    // Nothing is left bound after an upload.
    GLint binding = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &binding);
    EXPECT_EQ(binding, 0);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &binding);
    EXPECT_EQ(binding, 0);
}

// What the scene program holds at one indexed draw: the matrices and the material, read back
// from the program, and the mesh being drawn.
struct SceneDraw {
    // The matrices are column-major, so entries 12 to 14 hold the translation.
    float modelView[16];
    float modelViewProjection[16];
    // Sixteen floats, since the shader's normal matrix is 4 x 4 too; its translation is expected
    // to be zero.
    float normalMatrix[16];
    GLuint vertexArray;
    // The number of indices drawn, comparable with the mesh's getIndexCount().
    GLsizei count;
    GLint textureUsed;
    // The fourth component is the opacity: 1 for the knots, 0.4 for the torus.
    float diffuse[4];
};

// Filled by recordingDrawElements() and cleared by recordFrame(). It is global because a plain GL
// function pointer cannot carry any state of its own.
std::vector<SceneDraw> sceneDraws;
PFNGLDRAWELEMENTSPROC realDrawElements = nullptr;
// Stands in for glDrawElements during recordFrame(). It reads the uniforms before passing the call
// on, because the next draw overwrites them and after the frame only the last values would be
// left.
void recordingDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    // Draws made with another program are passed on unrecorded, so the list holds the scene's
    // alone.
    if (static_cast<GLuint>(program) == sceneShader.program) {
        SceneDraw draw{};
        glGetUniformfv(program, sceneShader.matrixModelView, draw.modelView);
        glGetUniformfv(program, sceneShader.matrixModelViewProjection, draw.modelViewProjection);
        glGetUniformfv(program, sceneShader.matrixNormal, draw.normalMatrix);
        GLint vertexArray = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        draw.vertexArray = static_cast<GLuint>(vertexArray);
        draw.count = count;
        glGetUniformiv(program, sceneShader.textureUsed, &draw.textureUsed);
        glGetUniformfv(program, sceneShader.materialDiffuse, draw.diffuse);
        sceneDraws.push_back(draw);
    }
    // Goes through the saved pointer; calling glDrawElements by name would come back to this
    // function without end.
    realDrawElements(mode, count, type, indices);
}

// Draws one frame and returns the scene's indexed draws, in order.
std::vector<SceneDraw> recordFrame() {
    // glad calls GL through this pointer, so replacing it catches the renderer's calls without
    // changing the renderer. It must hold the real function here: saving the recorder itself would
    // make it call itself.
    realDrawElements = glad_glDrawElements;
    glad_glDrawElements = recordingDrawElements;
    sceneDraws.clear();
    drawFrame();
    glad_glDrawElements = realDrawElements;
    // Returns a copy, so a later recording does not alter a list that a test still holds.
    return sceneDraws;
}

int sceneDrawCalls() {
    return static_cast<int>(recordFrame().size());
}

// The product of two column-major 4 x 4 matrices, a * b.
std::vector<float> product(const float* a, const float* b) {
    // Starts at zero because the innermost loop adds up four terms. Entry (row, column) lies at
    // column * 4 + row: c[12], the top of the last column, sums a[0] b[12], a[4] b[13], a[8] b[14]
    // and a[12] b[15].
    std::vector<float> c(16, 0.0f);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < 4; ++k) {
                c[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
            }
        }
    }
    return c;
}

// The tolerance is absolute and leaves room for the rounding of single-precision sines, cosines
// and products.
void expectMatrixNear(const float* actual, const float* expected, const char* what) {
    SCOPED_TRACE(what);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 2e-5f) << "entry " << i;
    }
}

TEST_F(SceneRendererTest, EveryPlaceTurnsAboutItsOwnCentreAndIsThenMovedThere) {
    // Dragging down turns the scene about the screen's X axis after the sideways drag has
    // turned it about the knots' own up axis: R = Rx(angleX) Ry(angleY), written out here.
    // The translation column puts each knot's centre at its place in front of the eye.
    const struct {
        float angleX, angleY, distance;
    } views[] = {{30, 0, 5}, {0, 50, 5}, {30, 50, 7}, {-70, 200, 4}, {90, 90, 5}};
    // One entry per draw, in drawing order: flat knot, torus, smooth knot, torus, textured knot.
    const float offsets[] = {-3.5f, -3.5f, 0, 0, 3.5f}; // the torus shares its knot's place
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << "angles " << v.angleX << ", " << v.angleY);
        appState.modelAngleX = v.angleX;
        appState.modelAngleY = v.angleY;
        appState.viewDistance = v.distance;
        const std::vector<SceneDraw> draws = recordFrame();
        // Also guards offsets[d] below, which has exactly five entries.
        ASSERT_EQ(draws.size(), 5u);

        const double ax = v.angleX * M_PI / 180;
        const double ay = v.angleY * M_PI / 180;
        const float cx = static_cast<float>(std::cos(ax));
        const float sx = static_cast<float>(std::sin(ax));
        const float cy = static_cast<float>(std::cos(ay));
        const float sy = static_cast<float>(std::sin(ay));
        for (size_t d = 0; d < draws.size(); ++d) {
            SCOPED_TRACE(testing::Message() << "draw " << d);
            // Each row written here is one column of the matrix: where a model axis ends up. For
            // angles 90, 90 the model's X axis goes to (0, 1, 0), its Y axis to (0, 0, 1) and its
            // Z axis to (1, 0, 0). Swapping the order of the two turns would give other columns.
            const float modelView[16] = {cy,         sx * sy,  -cx * sy,    0,  // model X
                                         0,          cx,       sx,          0,  // model Y
                                         sy,         -sx * cy, cx * cy,     0,  // model Z
                                         offsets[d], 0,        -v.distance, 1}; // centre
            float normalMatrix[16];
            std::memcpy(normalMatrix, modelView, sizeof normalMatrix);
            // Normals are directions, so the move is taken out. What is left is a pure rotation,
            // which is its own inverse transpose and needs no further change.
            normalMatrix[12] = normalMatrix[13] = normalMatrix[14] = 0;
            expectMatrixNear(draws[d].modelView, modelView, "model-view");
            expectMatrixNear(draws[d].normalMatrix, normalMatrix, "normal");
            expectMatrixNear(draws[d].modelViewProjection,
                             product(projectionMatrix.get(), modelView).data(),
                             "model-view-projection");
        }
    }
}

TEST_F(SceneRendererTest, EachPlaceDrawsItsMeshWithItsMaterial) {
    // Turned on both axes, so that a place which moved with the rotation would show in the x
    // checked below.
    appState.modelAngleX = 20;
    appState.modelAngleY = -40;
    const std::vector<SceneDraw> draws = recordFrame();
    // In drawing order. Each see-through torus comes after the knot it shares a place with, and
    // the last two knots use the same mesh and differ only in place and texture.
    const struct {
        const char* what;
        float x;
        GLuint vertexArray;
        unsigned count;
        GLint textureUsed;
        float alpha;
    } expected[] = {
        {"flat knot", -3.5f, appState.flatKnotBuffers.vertexArray, flatKnot.getIndexCount(), 0, 1},
        {"torus left", -3.5f, appState.torusBuffers.vertexArray, torus.getIndexCount(), 0, 0.4f},
        {"smooth knot", 0, appState.smoothKnotBuffers.vertexArray, smoothKnot.getIndexCount(), 0,
         1},
        {"torus middle", 0, appState.torusBuffers.vertexArray, torus.getIndexCount(), 0, 0.4f},
        {"textured knot", 3.5f, appState.smoothKnotBuffers.vertexArray, smoothKnot.getIndexCount(),
         1, 1},
    };
    ASSERT_EQ(draws.size(), std::size(expected));
    for (size_t d = 0; d < draws.size(); ++d) {
        const auto& e = expected[d];
        SCOPED_TRACE(e.what);
        // Entry 12 is the x of the translation column.
        EXPECT_NEAR(draws[d].modelView[12], e.x, 1e-6f);
        EXPECT_EQ(draws[d].vertexArray, e.vertexArray);
        EXPECT_EQ(static_cast<unsigned>(draws[d].count), e.count);
        EXPECT_EQ(draws[d].textureUsed, e.textureUsed);
        // Colour is the same for all five draws; only the opacity in the fourth component sets the
        // torus apart.
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(draws[d].diffuse[c], 0.7f);
        }
        EXPECT_EQ(draws[d].diffuse[3], e.alpha);
    }
}

TEST_F(SceneRendererTest, FrameMakesThreeDrawsAndTwoMoreForTheTorus) {
    // Set outright, so that the T key below is known to switch the torus on.
    appState.showTorus = false;
    EXPECT_EQ(sceneDrawCalls(), 3);
    onKey(appState.window, GLFW_KEY_T, 0, GLFW_PRESS, 0);
    ASSERT_TRUE(appState.showTorus);
    EXPECT_EQ(sceneDrawCalls(), 5);
}

// A one-texel texture of one colour.
GLuint solidTexture(unsigned char r, unsigned char g, unsigned char b) {
    // The caller owns the texture and has to delete it, unless Escape does so through
    // appState.gridTexture.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char pixel[4] = {r, g, b, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

TEST_F(SceneRendererTest, FrameShowsLitKnotsInEachThird) {
    // A white texture makes the right knot lit like the others; texture 0 would sample black.
    const GLuint white = solidTexture(255, 255, 255);
    appState.gridTexture = white;
    appState.showTorus = false;
    drawFrame();
    const Pixels frame = readFrame();
    // The pixels are already copied, so the texture can go. The field is cleared first, which
    // leaves no deleted name in the shared state.
    appState.gridTexture = 0;
    glDeleteTextures(1, &white);
    // The overlay covers the top and bottom rows; look between them.
    const int y0 = 60;
    const int y1 = 320;
    for (int third = 0; third < 3; ++third) {
        SCOPED_TRACE(third);
        // Looks at the middle 300 columns of each third: 100 to 399, 600 to 899 and 1100 to 1399.
        const int x0 = third * 500 + 100;
        EXPECT_GT(frame.litCount(x0, y0, x0 + 300, y1), 5000);
        // The knot is grey and lit: some pixels are bright, none is saturated colour.
        int bright = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x0 + 300; ++x) {
                const unsigned char* p = frame.at(x, y);
                bright += p[0] > 150 ? 1 : 0;
            }
        }
        EXPECT_GT(bright, 100);
    }
    // The corners stay black: the knots are at their places, not everywhere.
    EXPECT_EQ(frame.litCount(1480, 30, 1500, 60), 0);
    EXPECT_EQ(frame.litCount(300, 30, 320, 40), 0);
}

TEST_F(SceneRendererTest, TexturedKnotStaysOnTheRightHoweverTheSceneTurns) {
    // A red texture: only the textured knot shows red, the others and the torus are grey. A knot
    // that orbited the middle one instead of turning in its place would change sides.
    const GLuint red = solidTexture(255, 0, 0);
    appState.gridTexture = red;
    // Half a turn about the up axis is the telling case: a knot that orbited the middle would then
    // stand at the left.
    const struct { float angleX, angleY; } views[] = {{0, 0}, {0, 180}, {40, 150}, {-60, 230}};
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << "angles " << v.angleX << ", " << v.angleY);
        appState.modelAngleX = v.angleX;
        appState.modelAngleY = v.angleY;
        drawFrame();
        const Pixels frame = readFrame();
        int redPixels[3] = {};
        for (int y = 30; y < 470; ++y) {
            for (int x = 0; x < 1500; ++x) {
                const unsigned char* p = frame.at(x, y);
                // Grey pixels have equal channels and never pass the margin of 60. x / 500 picks
                // the third, 0 to 2.
                redPixels[x / 500] += p[0] > p[1] + 60 ? 1 : 0;
            }
        }
        EXPECT_EQ(redPixels[0], 0);
        EXPECT_EQ(redPixels[1], 0);
        EXPECT_GT(redPixels[2], 5000);
    }
    appState.gridTexture = 0;
    glDeleteTextures(1, &red);
}

TEST_F(SceneRendererTest, LightingHasAnAmbientFloorAndUntintedHighlights) {
    // The light comes from the viewer: the knots' edges, turned away from it, get ambient light
    // only (0.3 x 0.5 of full), the faces towards it diffuse light and a white highlight. The
    // texture tints ambient and diffuse light but not the highlight.
    const GLuint red = solidTexture(255, 0, 0);
    appState.gridTexture = red;
    appState.showTorus = false;
    appState.modelAngleX = 25;
    appState.modelAngleY = 40;
    drawFrame();
    const Pixels frame = readFrame();
    appState.gridTexture = 0;
    glDeleteTextures(1, &red);

    // The extremes start at the opposite ends, so the first knot pixel replaces both. A region
    // with no knot keeps darkest at 255 and fails the check against the ambient floor.
    struct Range {
        int darkest = 255; // red channel over the knot's pixels
        int brightest = 0;
        int highlights = 0; // pixels with green and blue light, which the red texture lacks
    };
    const auto measure = [&](int x0, int x1) {
        Range r;
        for (int y = 60; y < 440; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = frame.at(x, y);
                // Black is background and has to be skipped, or darkest would be 0 everywhere. No
                // knot pixel is lost, as ambient light keeps its red channel above zero.
                if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                    continue; // background
                r.darkest = std::min<int>(r.darkest, p[0]);
                r.brightest = std::max<int>(r.brightest, p[0]);
                r.highlights += p[1] > 60 && p[2] > 60 ? 1 : 0;
            }
        }
        return r;
    };
    // 0.3 x 0.5 x 255 = 38.25; adding 0.5 before the cut to int rounds it to 38.
    const int ambientFloor = static_cast<int>(0.3f * 0.5f * 255 + 0.5f); // 38
    // Twenty columns are left out at each side of the middle and right thirds.
    const Range grey = measure(520, 980);
    const Range textured = measure(1020, 1480);
    EXPECT_NEAR(grey.darkest, ambientFloor, 2);
    // Ambient and diffuse light together reach 0.3 x 0.5 + 0.9 x 0.7 = 0.78 of full, about 199, so
    // 255 is reached only with the highlight on top.
    EXPECT_EQ(grey.brightest, 255);
    EXPECT_NEAR(textured.darkest, ambientFloor, 2);
    EXPECT_EQ(textured.brightest, 255);
    // Green and blue can come only from the untinted highlight, because the texture has neither.
    EXPECT_GT(textured.highlights, 20);
}

TEST_F(SceneRendererTest, TorusChangesPixelsOnlyWhileShown) {
    appState.showTorus = false;
    drawFrame();
    const Pixels without = readFrame();
    // Nothing else changes between the two frames, so a differing pixel is the torus's doing.
    appState.showTorus = true;
    drawFrame();
    const Pixels with = readFrame();

    auto differing = [&](int x0, int x1) {
        int count = 0;
        for (int y = 30; y < 470; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Compares red, green and blue and leaves the alpha byte out.
                count += std::memcmp(without.at(x, y), with.at(x, y), 3) != 0 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(differing(0, 500), 5000);    // over the flat knot
    EXPECT_GT(differing(500, 1000), 5000); // over the smooth knot
    EXPECT_EQ(differing(1050, 1450), 0);   // not over the textured one
}

TEST_F(SceneRendererTest, FillModeKeyCyclesPolygonModeDepthAndCulling) {
    const struct {
        GLint polygonMode;
        bool depthAndCulling;
    } expected[] = {{GL_LINE, false}, {GL_POINT, false}, {GL_FILL, true}};
    // Press 0 gives mode 1 (lines), press 1 mode 2 (points) and press 2 wraps round to 0 (filled).
    // The third press thus also brings back depth test and culling.
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        onKey(appState.window, GLFW_KEY_D, 0, GLFW_PRESS, 0);
        EXPECT_EQ(appState.fillMode, (press + 1) % 3);
        // Two entries, because the polygon mode query may write a front and a back value.
        GLint mode[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, mode);
        EXPECT_EQ(mode[0], expected[press].polygonMode);
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, expected[press].depthAndCulling);
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, expected[press].depthAndCulling);
    }
}

TEST_F(SceneRendererTest, EscapeReleasesEverythingAndAsksToClose) {
    // A name becomes a texture object only when first bound; glIsTexture is false before.
    const GLuint texture = solidTexture(255, 255, 255);
    ASSERT_TRUE(glIsTexture(texture));
    // Hands the texture to the app: the Escape key deletes it, so there is no glDeleteTextures
    // here.
    appState.gridTexture = texture;
    // Escape zeroes the names in appState, so a copy is needed to ask GL about the old objects
    // afterwards.
    const MeshBuffers torusBefore = appState.torusBuffers;
    // The objects must exist first, or the checks for false below would prove nothing.
    ASSERT_TRUE(glIsBuffer(torusBefore.vertexBuffer));
    ASSERT_TRUE(glIsVertexArray(torusBefore.vertexArray));

    onKey(appState.window, GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);

    for (const MeshBuffers* b :
         {&appState.torusBuffers, &appState.flatKnotBuffers, &appState.smoothKnotBuffers}) {
        EXPECT_EQ(b->vertexArray, 0u);
        EXPECT_EQ(b->vertexBuffer, 0u);
        EXPECT_EQ(b->indexBuffer, 0u);
    }
    EXPECT_EQ(appState.gridTexture, 0u);
    EXPECT_FALSE(glIsBuffer(torusBefore.vertexBuffer));
    EXPECT_FALSE(glIsVertexArray(torusBefore.vertexArray));
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_TRUE(glfwWindowShouldClose(appState.window));
    EXPECT_NE(sceneShader.program, 0u); // the program stays
    // Takes the request back, so the window is not left marked for closing.
    glfwSetWindowShouldClose(appState.window, GLFW_FALSE);
}

} // namespace
