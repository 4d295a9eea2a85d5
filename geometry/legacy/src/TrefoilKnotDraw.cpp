/*
 * Draws a knot's mesh, wireframe, path and seam from the lists the knot owns. The mesh draws go
 * through the shared templates, while the path and the seam points pass their own data to the
 * flat-colour functions.
 */
#include <trefoilknots/geometry/legacy/TrefoilKnotDraw.h>

#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/geometry/legacy/FixedFunctionDraw.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

namespace trefoil {

namespace legacy {

void draw(const TrefoilKnot& knot) {
    fixedfunction::drawMesh(knot);
}

void drawLines(const TrefoilKnot& knot, const float color[4]) {
    fixedfunction::drawMeshLines(knot, color);
}

void drawWithLines(const TrefoilKnot& knot, const float color[4]) {
    fixedfunction::drawMeshWithLines(knot, color);
}

void drawPath(const TrefoilKnot& knot, const float color[4]) {
    const auto& lines = knot.getPathIndices();
    // The points are read as raw floats with stride 0, so Vector3 must stay three consecutive
    // floats without padding.
    fixedfunction::drawLines(color, knot.getPathPoints().data(), lines.data(),
                             static_cast<unsigned>(lines.size()));
}

void drawSeamPoints(const TrefoilKnot& knot, const float color[4]) {
    fixedfunction::beginFlatColour(color, knot.getVertices());
    // Every ring's quads take 6 * sideCount indices, the first of which is the ring's first
    // vertex in both shadings.
    const unsigned* indices = knot.getIndices();
    const std::size_t count = knot.getIndexCount();
    const std::size_t step = 6 * (std::size_t)knot.getSideCount();
    std::size_t k = 0;
    for (; k < count; k += step)
        glDrawArrays(GL_POINTS, (GLint)indices[k], 1);
    // With 180 sectors and 18 sides, count is 19440 and step 108, so the loop draws 180 points and
    // leaves k at count; this adds the vertex of index 19439. The test keeps count - 1 from
    // wrapping on an empty mesh.
    if (count > 0)
        glDrawArrays(GL_POINTS, (GLint)indices[std::min(k, count) - 1], 1);
    fixedfunction::endFlatColour();
}

} // namespace legacy

} // namespace trefoil
