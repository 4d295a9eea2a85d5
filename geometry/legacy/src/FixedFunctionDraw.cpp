/*
 * Draws from client memory through OpenGL's fixed-function pipeline. The gl*Pointer calls only
 * record addresses, which are read when a draw call runs, so positions given to beginFlatColour
 * must stay alive until the last draw before endFlatColour. State is set rather than saved:
 * endFlatColour enables lighting and texturing whatever they were before.
 */
#include <trefoilknots/geometry/legacy/FixedFunctionDraw.h>

#include <GL/gl.h>

namespace trefoil {

namespace fixedfunction {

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

void drawTriangles(const float* interleaved, int stride, const unsigned* indices,
                   unsigned indexCount) {
    const float* records = interleaved;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, records);
    // The offsets count floats but the stride counts bytes: with stride 32, the normal of vertex 2
    // starts at byte 2 * 32 + 12 = 76.
    glNormalPointer(GL_FLOAT, stride, records + 3);
    glTexCoordPointer(2, GL_FLOAT, stride, records + 6);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, indices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void drawLines(const float color[4], const void* positions, const unsigned* lines,
               unsigned lineIndexCount) {
    beginFlatColour(color, positions);
    glDrawElements(GL_LINES, static_cast<GLsizei>(lineIndexCount), GL_UNSIGNED_INT, lines);
    endFlatColour();
}

void beginPolygonOffset() {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Factor and units stay set after endPolygonOffset, which clears only the enable flag.
    glPolygonOffset(1.0f, 1.0f);
}

void endPolygonOffset() {
    glDisable(GL_POLYGON_OFFSET_FILL);
}

} // namespace fixedfunction

} // namespace trefoil
