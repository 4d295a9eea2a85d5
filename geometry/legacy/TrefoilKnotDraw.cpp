// The knot's fixed-function draws. They live apart from the mesh builder so that only this
// library, never the core-profile application, depends on the system's legacy OpenGL.
#include "geometry/TrefoilKnot.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

namespace {
// Unlit, untextured lines or points in one colour, from 3-float positions.
void beginFlatColour(const float color[4], const void* positions) {
    glColor4fv(color);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, color);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
}

void endFlatColour() {
    glDisableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}
} // namespace

void TrefoilKnot::draw() const {
    const float* records = interleavedVertices.data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, interleavedStride, records);
    glNormalPointer(GL_FLOAT, interleavedStride, records + 3);
    glTexCoordPointer(2, GL_FLOAT, interleavedStride, records + 6);
    glDrawElements(GL_TRIANGLES, (GLsizei)indices.size(), GL_UNSIGNED_INT, indices.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void TrefoilKnot::drawLines(const float color[4]) const {
    beginFlatColour(color, vertices.data());
    glDrawElements(GL_LINES, (GLsizei)lineIndices.size(), GL_UNSIGNED_INT, lineIndices.data());
    endFlatColour();
}

void TrefoilKnot::drawWithLines(const float color[4]) const {
    // Pushes the faces back a little so that the edges drawn on them are not hidden.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    draw();
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawLines(color);
}

void TrefoilKnot::drawPath(const float color[4]) const {
    beginFlatColour(color, pathPoints.data());
    glDrawElements(GL_LINES, (GLsizei)pathIndices.size(), GL_UNSIGNED_INT, pathIndices.data());
    endFlatColour();
}

void TrefoilKnot::drawSeamPoints(const float color[4]) const {
    beginFlatColour(color, vertices.data());
    // Every ring's quads take 6 * sideCount indices, the first of which is the ring's first
    // vertex in both shadings.
    const std::size_t count = indices.size();
    const std::size_t step = 6 * (std::size_t)sideCount;
    std::size_t k = 0;
    for (; k < count; k += step)
        glDrawArrays(GL_POINTS, (GLint)indices[k], 1);
    if (count > 0)
        glDrawArrays(GL_POINTS, (GLint)indices[std::min(k, count) - 1], 1);
    endFlatColour();
}
