// The torus's fixed-function draws. They live apart from the mesh builder so that only this
// library, never the core-profile application, depends on the system's legacy OpenGL.
#include <trefoilknots/geometry/Torus.h>

#include <trefoilknots/geometry/legacy/FixedFunctionDraw.h>

namespace trefoil {

void Torus::draw() const {
    fixedfunction::drawTriangles(interleavedVertices, interleavedStride, indices);
}

void Torus::drawLines(const float color[4]) const {
    fixedfunction::drawLines(color, vertices.data(), lineIndices);
}

void Torus::drawWithLines(const float color[4]) const {
    fixedfunction::beginPolygonOffset();
    draw();
    fixedfunction::endPolygonOffset();
    drawLines(color);
}

} // namespace trefoil
