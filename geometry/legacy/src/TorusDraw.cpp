/*
 * Draws a torus by handing it to the shared fixed-function templates, which read its lists through
 * its getters and leave the torus itself unchanged.
 */
#include <trefoilknots/geometry/legacy/TorusDraw.h>

#include <trefoilknots/geometry/Torus.h>
#include <trefoilknots/geometry/legacy/FixedFunctionDraw.h>

namespace trefoil {

namespace legacy {

void draw(const Torus& torus) {
    fixedfunction::drawMesh(torus);
}

void drawLines(const Torus& torus, const float color[4]) {
    fixedfunction::drawMeshLines(torus, color);
}

void drawWithLines(const Torus& torus, const float color[4]) {
    fixedfunction::drawMeshWithLines(torus, color);
}

} // namespace legacy

} // namespace trefoil
