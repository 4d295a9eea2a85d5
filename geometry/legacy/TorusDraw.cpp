// The torus's fixed-function draws. They live apart from the mesh builder so that only this
// library, never the core-profile application, depends on the system's legacy OpenGL.
#include "geometry/Torus.h"

#include <GL/gl.h>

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

void Torus::draw() const {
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

void Torus::drawLines(const float color[4]) const {
    beginFlatColour(color, vertices.data());
    glDrawElements(GL_LINES, (GLsizei)lineIndices.size(), GL_UNSIGNED_INT, lineIndices.data());
    endFlatColour();
}

void Torus::drawWithLines(const float color[4]) const {
    // Pushes the faces back a little so that the edges drawn on them are not hidden.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    draw();
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawLines(color);
}
