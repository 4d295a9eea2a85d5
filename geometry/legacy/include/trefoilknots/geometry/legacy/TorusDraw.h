#pragma once

namespace trefoil {

class Torus;

// The torus's fixed-function draws, alike to the knot's (see TrefoilKnotDraw.h): they need a
// compatibility-profile OpenGL context current, and are not part of the installed package.
namespace legacy {

void draw(const Torus& torus);
void drawLines(const Torus& torus, const float color[4]);
void drawWithLines(const Torus& torus, const float color[4]);

} // namespace legacy

} // namespace trefoil
