#pragma once

namespace trefoil {

class TrefoilKnot;

// The knot's fixed-function draws. They need a compatibility-profile OpenGL context current
// (client-side vertex arrays, lighting, materials): a core-profile context, like the one of the
// application, which never calls them, has none of these entry points. This library links the
// system's OpenGL and stays in the build tree; it is not part of the installed package.
// A colour is four floats r, g, b, a. The knot's lists are read where they are, during the call.
namespace legacy {

// The lit triangles from the interleaved array.
void draw(const TrefoilKnot& knot);
// drawLines, drawPath, drawSeamPoints: unlit, in the colour; they leave GL_LIGHTING and
// GL_TEXTURE_2D enabled and every client array disabled.
void drawLines(const TrefoilKnot& knot, const float color[4]);
// draw with polygon offset fill (disabled afterwards), then drawLines over it.
void drawWithLines(const TrefoilKnot& knot, const float color[4]);
// The curve itself.
void drawPath(const TrefoilKnot& knot, const float color[4]);
// A point on the first vertex of every ring but the last, and on the last vertex.
void drawSeamPoints(const TrefoilKnot& knot, const float color[4]);

} // namespace legacy

} // namespace trefoil
