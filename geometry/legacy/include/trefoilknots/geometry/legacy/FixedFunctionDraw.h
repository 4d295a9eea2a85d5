#pragma once

#include <vector>

namespace trefoil {

// Fixed-function drawing shared by the meshes' legacy draws. Needs a compatibility-profile
// context current; every function leaves the client arrays disabled again.
namespace fixedfunction {

// Lit, textured triangles from an interleaved array (position at float 0, normal at 3, texture
// coordinate at 6) with the given byte stride.
void drawTriangles(const std::vector<float>& interleaved, int stride,
                   const std::vector<unsigned>& indices);

// Unlit, untextured drawing in one colour from tightly packed 3-float positions: colour and
// diffuse material set, lighting and 2D texturing off, the vertex array on positions. End with
// endFlatColour, which disables the array and enables lighting and 2D texturing again.
void beginFlatColour(const float color[4], const void* positions);
void endFlatColour();

// Lines in one colour: beginFlatColour, the indexed lines, endFlatColour.
void drawLines(const float color[4], const void* positions, const std::vector<unsigned>& lines);

// A polygon offset of (1, 1) on filled faces, so that edges drawn on them afterwards show.
void beginPolygonOffset();
void endPolygonOffset();

} // namespace fixedfunction

} // namespace trefoil
