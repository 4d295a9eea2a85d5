#include <trefoilknots/app/TubeViews.h>

#include <trefoilknots/app/ShaderBuild.h>
#include <trefoilknots/geometry/Torus.h>
#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/geometry/UpAxis.h>
#include <trefoilknots/gl/GlDialect.h>

#include <glad/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace trefoil {

namespace {

const char* const VIEWS_VERTEX_SHADER = R"(
#version 330
uniform mat4 matrixModelViewProjection;
uniform float depthPull;
layout(location=0) in vec3 vertexPosition;
void main()
{
    gl_Position = matrixModelViewProjection * vec4(vertexPosition, 1.0);
    // The pull shrinks with distance in window depth as the perspective does, so it stands for
    // about the same distance in the scene near and far.
    gl_Position.z -= depthPull / max(gl_Position.w, 1e-6);
}
)";

const char* const VIEWS_FRAGMENT_SHADER = R"(
#version 330
uniform vec4 lineColour;
out vec4 fragColor;
void main()
{
    fragColor = lineColour;
}
)";

// Lines lie exactly on the surface's triangle edges, where the two rasterisations' depths
// differ by rounding only: without a pull half of each line would vanish into the surface.
// Polygon offset acts on polygons, not on line primitives, so the pull is made in the shader:
// with the scene's projection (near 0.1, far 100) this is about 0.02 units towards the eye,
// a tenth of the default tube radius, so a line on the back of the tube stays hidden.
constexpr float DEPTH_PULL = 0.004f;
constexpr float SURFACE_LINE_WIDTH = 1;
constexpr float WIDE_LINE_WIDTH = 3; // the path and the seam, so that they stand out
constexpr float TWO_PI = 6.2831855f; // the float the meshes sample their angles with

// The mesh vertex that is point `point` (0..points) of ring `ring` (0..rings). Smooth meshes
// share vertices in a grid, ring after ring (the knot) or point row after point row (the torus,
// whose rings run across its rows). Flat meshes keep four corners per quad, the next point of
// the ring second and the next ring third, in the same order of quads; the last ring and the
// last point exist only as the far corners of the quads before them.
unsigned int gridVertex(int ring, int point, int rings, int points, bool smooth, bool ringMajor) {
    if (smooth) {
        return ringMajor ? static_cast<unsigned>(ring * (points + 1) + point)
                         : static_cast<unsigned>(point * (rings + 1) + ring);
    }
    const int quadRing = std::min(ring, rings - 1);
    const int quadPoint = std::min(point, points - 1);
    const int corner = (point > quadPoint ? 1 : 0) + (ring > quadRing ? 2 : 0);
    const int quad = ringMajor ? quadRing * points + quadPoint : quadPoint * rings + quadRing;
    return static_cast<unsigned>(quad * 4 + corner);
}

void push(std::vector<float>& out, const float* p) {
    out.insert(out.end(), p, p + 3);
}

} // namespace

const TubeViews::Colours& TubeViews::colours(Slot slot) {
    static constexpr Colours KNOT{PATH_COLOUR,       RINGS_COLOUR,      NORMALS_COLOUR,
                                  SEAM_COLOUR,       WIREFRAME_COLOUR,  TANGENT_COLOUR,
                                  FIRST_AXIS_COLOUR, SECOND_AXIS_COLOUR};
    static constexpr Colours TORUS{TORUS_PATH_COLOUR,       TORUS_RINGS_COLOUR,
                                   TORUS_NORMALS_COLOUR,    TORUS_SEAM_COLOUR,
                                   TORUS_WIREFRAME_COLOUR,  TORUS_TANGENT_COLOUR,
                                   TORUS_FIRST_AXIS_COLOUR, TORUS_SECOND_AXIS_COLOUR};
    return slot == Slot::Torus ? TORUS : KNOT;
}

bool TubeViews::create() {
    if (programName != 0) {
        glDeleteProgram(programName);
    }
    programName = ShaderBuild::program(VIEWS_VERTEX_SHADER, VIEWS_FRAGMENT_SHADER);
    if (programName == 0) {
        return false;
    }
    matrixLocation = glGetUniformLocation(programName, "matrixModelViewProjection");
    colourLocation = glGetUniformLocation(programName, "lineColour");
    depthPullLocation = glGetUniformLocation(programName, "depthPull");

    // Wide lines are refused by forward-compatible contexts and limited by the driver.
    widestLine = gl::widestLine();
    return true;
}

void TubeViews::destroy() {
    for (SlotBuffers& s : slots) {
        glDeleteBuffers(1, &s.vertexBuffer);
        glDeleteBuffers(1, &s.indexBuffer);
        glDeleteVertexArrays(1, &s.vertexArray);
        s = SlotBuffers{};
    }
    glDeleteProgram(programName);
    programName = 0;
}

void TubeViews::rebuild(Slot slot, const TrefoilKnot& knot) {
    lines.clear();
    for (const Vector3& p : knot.getPathPoints()) {
        lines.insert(lines.end(), {p.x, p.y, p.z});
    }
    finish(slot, knot, knot.getTubeRadius(), true);
}

void TubeViews::rebuild(Slot slot, const Torus& torus) {
    const int n = torus.getSectorCount();
    // The centre circle of the tube, sampled at the sectors' angles as the mesh is, in the
    // torus's own frame and then turned onto its up axis as the mesh was.
    lines.clear();
    const float radius = torus.getMajorRadius();
    const float step = TWO_PI / static_cast<float>(n);
    for (int j = 0; j <= n; ++j) {
        const float v = static_cast<float>(j) * step;
        float x = radius * std::cos(v), y = radius * std::sin(v), z = 0;
        turnUpAxis(x, y, z, 3, torus.getUpAxis());
        lines.insert(lines.end(), {x, y, z});
    }
    finish(slot, torus, torus.getMinorRadius(), false);
}

template <typename Mesh>
void TubeViews::finish(Slot slot, const Mesh& mesh, float tubeRadius, bool ringMajor) {
    SlotBuffers& s = slots[index(slot)];
    const int n = mesh.getSectorCount();
    const int m = mesh.getSideCount();
    const bool smooth = mesh.getSmooth();
    const float* positions = mesh.getVertices();
    const unsigned int vertexCount = mesh.getVertexCount();
    const int meshVertices = static_cast<int>(vertexCount);
    s.pathFirst = meshVertices;
    s.pathCount = static_cast<int>(lines.size() / 3);

    s.ringsFirst = s.pathFirst + s.pathCount;
    s.ringCount = n + 1;
    s.ringPointCount = m + 1;
    for (int ring = 0; ring <= n; ++ring) {
        for (int point = 0; point < m; ++point) {
            push(lines, positions + 3 * gridVertex(ring, point, n, m, smooth, ringMajor));
            push(lines, positions + 3 * gridVertex(ring, point + 1, n, m, smooth, ringMajor));
        }
    }

    // The frames, from the path's points and each ring's first point.
    framePath.clear();
    frameFirstPoints.clear();
    for (int k = 0; k < s.pathCount; ++k) {
        framePath.push_back({lines[3 * k], lines[3 * k + 1], lines[3 * k + 2]});
    }
    for (int ring = 0; ring <= n; ++ring) {
        const float* p = positions + 3 * gridVertex(ring, 0, n, m, smooth, ringMajor);
        frameFirstPoints.push_back({p[0], p[1], p[2]});
    }
    s.framesFirst = static_cast<int>(lines.size() / 3) + meshVertices;
    s.frameRings = s.pathCount;
    const float length = FRAME_LENGTH * tubeRadius;
    const auto pushFrames = [&] {
        for (int axis = 0; axis < 3; ++axis) {
            for (const RingFrame& f : frames) {
                const Vector3& d = axis == 0 ? f.tangent : axis == 1 ? f.first : f.second;
                const Vector3 tip = f.origin + d * length;
                lines.insert(lines.end(),
                             {f.origin.x, f.origin.y, f.origin.z, tip.x, tip.y, tip.z});
            }
        }
    };
    TubeFrames::builderFrames(framePath, frameFirstPoints, frames);
    pushFrames();
    const Vector3 firstAxis = frames.empty() ? Vector3() : frames.front().first;
    s.minimisingTwist = TubeFrames::rotationMinimisingFrames(framePath, firstAxis, frames);
    pushFrames();

    s.normalsFirst = static_cast<int>(lines.size() / 3) + meshVertices;
    s.normalsCount = 2 * meshVertices;
    const float l = NORMAL_LENGTH * tubeRadius;
    for (unsigned int v = 0; v < vertexCount; ++v) {
        const float* p = positions + 3 * v;
        const float* d = mesh.getNormals() + 3 * v;
        lines.insert(lines.end(),
                     {p[0], p[1], p[2], p[0] + l * d[0], p[1] + l * d[1], p[2] + l * d[2]});
    }
    // The triangles' edges, as the surface is drawn: the mesh's line list holds two sides of
    // each quad (its neighbours' hold the other two), and each quad's two triangles share the
    // diagonal, which is added once. A pair that shares no two corners adds all its edges.
    const unsigned int* lineIndices = mesh.getLineIndices();
    wire.assign(lineIndices, lineIndices + mesh.getLineIndexCount());
    const unsigned int* t = mesh.getIndices();
    const unsigned int quadIndices = mesh.getIndexCount() / 6 * 6;
    for (unsigned int q = 0; q < quadIndices; q += 6) {
        unsigned int shared[3];
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            for (int j = 3; j < 6; ++j) {
                if (t[q + i] == t[q + j] && count < 3) {
                    shared[count++] = t[q + i];
                }
            }
        }
        if (count == 2) {
            wire.insert(wire.end(), {shared[0], shared[1]});
        } else {
            for (unsigned int f = q; f < q + 6; f += 3) {
                wire.insert(wire.end(), {t[f], t[f + 1], t[f + 1], t[f + 2], t[f + 2], t[f]});
            }
        }
    }
    s.wireIndexCount = static_cast<unsigned int>(wire.size());

    GLint previousVertexArray = 0;
    GLint previousArrayBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVertexArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousArrayBuffer);
    if (s.vertexArray == 0) {
        glGenVertexArrays(1, &s.vertexArray);
        glGenBuffers(1, &s.vertexBuffer);
        glGenBuffers(1, &s.indexBuffer);
    }
    glBindVertexArray(s.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
    const GLsizeiptr meshBytes = static_cast<GLsizeiptr>(vertexCount) * 3 * sizeof(float);
    const GLsizeiptr lineBytes = static_cast<GLsizeiptr>(lines.size() * sizeof(float));
    glBufferData(GL_ARRAY_BUFFER, meshBytes + lineBytes, nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, meshBytes, positions);
    glBufferSubData(GL_ARRAY_BUFFER, meshBytes, lineBytes, lines.data());
    // Recorded by the bound vertex array, which keeps it after the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(s.wireIndexCount) * sizeof(unsigned int), wire.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(static_cast<GLuint>(previousVertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousArrayBuffer));
}

void TubeViews::draw(Slot slot, const Flags& flags, const Matrix4& modelViewProjection) const {
    const SlotBuffers& s = slots[index(slot)];
    if (!flags.any() || programName == 0 || s.vertexArray == 0) {
        return;
    }
    GLint previousProgram = 0;
    GLint previousVertexArray = 0;
    GLfloat previousLineWidth = 1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVertexArray);
    glGetFloatv(GL_LINE_WIDTH, &previousLineWidth);
    const bool depthTested = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;

    glUseProgram(programName);
    glBindVertexArray(s.vertexArray);
    glUniformMatrix4fv(matrixLocation, 1, GL_FALSE, modelViewProjection.get());
    glUniform1f(depthPullLocation, DEPTH_PULL);
    const float wide = std::min(WIDE_LINE_WIDTH, widestLine);
    const Colours& c = colours(slot);
    const auto lineStyle = [&](const float* colour, float width) {
        glUniform4fv(colourLocation, 1, colour);
        glLineWidth(width);
    };
    // Over the surface first, so that the seam shows over its own ring and the path over all.
    if (flags.wireframe) {
        lineStyle(c.wireframe, SURFACE_LINE_WIDTH);
        glDrawElements(GL_LINES, static_cast<GLsizei>(s.wireIndexCount), GL_UNSIGNED_INT, nullptr);
    }
    const int ringVertices = 2 * (s.ringPointCount - 1);
    if (flags.rings) {
        lineStyle(c.rings, SURFACE_LINE_WIDTH);
        glDrawArrays(GL_LINES, s.ringsFirst, ringVertices * s.ringCount);
    }
    if (flags.normals) {
        lineStyle(c.normals, SURFACE_LINE_WIDTH);
        glDrawArrays(GL_LINES, s.normalsFirst, s.normalsCount);
    }
    if (flags.seam) {
        // Ring n lies on ring 0; both are drawn so that a tube that failed to close shows two.
        lineStyle(c.seam, wide);
        glDrawArrays(GL_LINES, s.ringsFirst, ringVertices);
        glDrawArrays(GL_LINES, s.ringsFirst + ringVertices * (s.ringCount - 1), ringVertices);
    }
    if (flags.frame && s.frameRings > 0) {
        // Each frame starts on the path inside the tube: drawn through the surface.
        if (depthTested) {
            glDisable(GL_DEPTH_TEST);
        }
        const int block = 2 * s.frameRings;
        const int first = s.framesFirst + (flags.rotationMinimising ? 3 * block : 0);
        const float* axes[3] = {c.tangent, c.firstAxis, c.secondAxis};
        for (int axis = 0; axis < 3; ++axis) {
            lineStyle(axes[axis], SURFACE_LINE_WIDTH);
            glDrawArrays(GL_LINES, first + axis * block, block);
        }
        if (depthTested) {
            glEnable(GL_DEPTH_TEST);
        }
    }
    if (flags.path) {
        // The path runs inside the tube: it is drawn through the surface.
        lineStyle(c.path, wide);
        if (depthTested) {
            glDisable(GL_DEPTH_TEST);
        }
        glDrawArrays(GL_LINE_STRIP, s.pathFirst, s.pathCount);
        if (depthTested) {
            glEnable(GL_DEPTH_TEST);
        }
    }

    glLineWidth(previousLineWidth);
    glBindVertexArray(static_cast<GLuint>(previousVertexArray));
    glUseProgram(static_cast<GLuint>(previousProgram));
}

} // namespace trefoil
