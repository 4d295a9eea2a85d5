// The knot's fixed-function draws. They live apart from the mesh builder so that only this
// library, never the core-profile application, depends on the system's legacy OpenGL.
#include <trefoilknots/geometry/TrefoilKnot.h>

#include <trefoilknots/geometry/legacy/FixedFunctionDraw.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

namespace trefoil {

void TrefoilKnot::draw() const {
    fixedfunction::drawTriangles(interleavedVertices, interleavedStride, indices);
}

void TrefoilKnot::drawLines(const float color[4]) const {
    fixedfunction::drawLines(color, vertices.data(), lineIndices);
}

void TrefoilKnot::drawWithLines(const float color[4]) const {
    fixedfunction::beginPolygonOffset();
    draw();
    fixedfunction::endPolygonOffset();
    drawLines(color);
}

void TrefoilKnot::drawPath(const float color[4]) const {
    fixedfunction::drawLines(color, pathPoints.data(), pathIndices);
}

void TrefoilKnot::drawSeamPoints(const float color[4]) const {
    fixedfunction::beginFlatColour(color, vertices.data());
    // Every ring's quads take 6 * sideCount indices, the first of which is the ring's first
    // vertex in both shadings.
    const std::size_t count = indices.size();
    const std::size_t step = 6 * (std::size_t)sideCount;
    std::size_t k = 0;
    for (; k < count; k += step)
        glDrawArrays(GL_POINTS, (GLint)indices[k], 1);
    if (count > 0)
        glDrawArrays(GL_POINTS, (GLint)indices[std::min(k, count) - 1], 1);
    fixedfunction::endFlatColour();
}

} // namespace trefoil
