/*
 * Draws a small cross where the light is, with a line from it to a given centre. The shader
 * program, vertex array and buffer are made on the first draw and kept until destroy; each draw
 * then computes eight points afresh and uploads them. draw works in the middle of other rendering,
 * so it reads the bindings it is about to change and restores them afterwards.
 */
#include <trefoilknots/app/LightMarker.h>

#include <trefoilknots/app/ShaderBuild.h>

#include <glad/gl.h>

#include <cmath>

namespace trefoil {

namespace {

const char* const MARKER_VERTEX_SHADER = R"(
#version 330
uniform mat4 matrixProjection;
layout(location=0) in vec3 vertexPosition;
void main()
{
    gl_Position = matrixProjection * vec4(vertexPosition, 1.0);
}
)";

const char* const MARKER_FRAGMENT_SHADER = R"(
#version 330
uniform vec4 markerColour;
out vec4 fragColor;
void main()
{
    fragColor = markerColour;
}
)";

constexpr int MARKER_VERTICES = 8; // three lines of the cross, and the line to the centre

} // namespace

void LightMarker::markerPosition(const LightSettings& light, const float centre[3], float out[3]) {
    const float* p = light.position.data();
    // A nonzero w means a point light, placed by dividing through w: (2, 4, 6, 2) gives (1, 2, 3).
    if (p[3] != 0) {
        for (int i = 0; i < 3; ++i) {
            out[i] = p[i] / p[3];
        }
        return;
    }
    // With w = 0 the position is a direction, so the marker stands MARKER_DISTANCE from the centre
    // along it: (0, 3, 4, 0) has length 5 and the unit direction (0, 0.6, 0.8). A zero direction
    // would divide by zero, so it puts the marker on the centre.
    const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    for (int i = 0; i < 3; ++i) {
        out[i] = centre[i] + (length > 0 ? p[i] / length * MARKER_DISTANCE : 0);
    }
}

bool LightMarker::create() {
    // Set before the build can fail, so that a program that does not build is not tried again on
    // every frame.
    tried = true;
    program = ShaderBuild::program(MARKER_VERTEX_SHADER, MARKER_FRAGMENT_SHADER);
    if (program == 0) {
        return false;
    }
    matrixLocation = glGetUniformLocation(program, "matrixProjection");
    colourLocation = glGetUniformLocation(program, "markerColour");

    GLint previousBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Room for the eight points with no contents yet; draw fills exactly this much, so its array
    // and this size must agree.
    glBufferData(GL_ARRAY_BUFFER, MARKER_VERTICES * 3 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The vertex array has already recorded its buffer in glVertexAttribPointer, so the old
    // binding can return here. The vertex array binding is left changed, for draw to restore.
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
    return true;
}

void LightMarker::draw(const LightSettings& light, const float centre[3],
                       const Matrix4& projection) {
    // Read before create, which binds a vertex array of its own; read later, the caller's would be
    // lost.
    GLint previousProgram = 0;
    GLint previousArray = 0;
    GLint previousBuffer = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    if (!tried) {
        create();
    }
    if (program == 0) {
        return;
    }
    float at[3];
    markerPosition(light, centre, at);
    float lines[MARKER_VERTICES][3];
    for (int axis = 0; axis < 3; ++axis) {
        for (int end = 0; end < 2; ++end) {
            // Each axis takes two neighbouring points, one for each end: axis 1 fills points 2 and
            // 3, which differ only in y.
            float* v = lines[axis * 2 + end];
            for (int i = 0; i < 3; ++i) {
                v[i] = at[i] + (i == axis ? (end == 0 ? -MARKER_SIZE : MARKER_SIZE) : 0);
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        lines[6][i] = at[i];
        // A point light's line points at the centre too: the way its light falls on the scene.
        lines[7][i] = centre[i];
    }
    // Without the depth test the marker shows even where the scene would cover it. The test is
    // switched back on only if it was on before.
    const bool depthTested = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    glDisable(GL_DEPTH_TEST);
    glUseProgram(program);
    glUniformMatrix4fv(matrixLocation, 1, GL_FALSE, projection.get());
    glUniform4fv(colourLocation, 1, MARKER_COLOUR);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof lines, lines);
    glDrawArrays(GL_LINES, 0, MARKER_VERTICES);
    if (depthTested) {
        glEnable(GL_DEPTH_TEST);
    }
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
    glBindVertexArray(static_cast<GLuint>(previousArray));
    glUseProgram(static_cast<GLuint>(previousProgram));
}

void LightMarker::destroy() {
    // OpenGL ignores the name 0 in these calls, so this also works if nothing was created.
    // Clearing tried lets a later draw build everything again.
    glDeleteProgram(program);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    program = vertexArray = vertexBuffer = 0;
    tried = false;
}

} // namespace trefoil
