#pragma once

namespace trefoil {

// Fixed-function drawing shared by the meshes' legacy draws. Needs a compatibility-profile
// context current; every function leaves the client arrays disabled again.
namespace fixedfunction {

// Lit, textured triangles from an interleaved array (position at float 0, normal at 3, texture
// coordinate at 6) with the given byte stride.
void drawTriangles(const float* interleaved, int stride, const unsigned* indices,
                   unsigned indexCount);

// Unlit, untextured drawing in one colour from tightly packed 3-float positions: colour and
// diffuse material set, lighting and 2D texturing off, the vertex array on positions. End with
// endFlatColour, which disables the array and enables lighting and 2D texturing again.
void beginFlatColour(const float color[4], const void* positions);
void endFlatColour();

// Lines in one colour: beginFlatColour, the indexed lines, endFlatColour.
void drawLines(const float color[4], const void* positions, const unsigned* lines,
               unsigned lineIndexCount);

// A polygon offset of (1, 1) on filled faces, so that edges drawn on them afterwards show.
void beginPolygonOffset();
void endPolygonOffset();

// The three draws the knot and the torus share, from the queries both classes have.
template <class Mesh> void drawMesh(const Mesh& mesh) {
    drawTriangles(mesh.getInterleavedVertices(), mesh.getInterleavedStride(), mesh.getIndices(),
                  mesh.getIndexCount());
}
template <class Mesh> void drawMeshLines(const Mesh& mesh, const float color[4]) {
    drawLines(color, mesh.getVertices(), mesh.getLineIndices(), mesh.getLineIndexCount());
}
// The lit mesh pushed back by the polygon offset, then its edges over it.
template <class Mesh> void drawMeshWithLines(const Mesh& mesh, const float color[4]) {
    beginPolygonOffset();
    drawMesh(mesh);
    endPolygonOffset();
    drawMeshLines(mesh, color);
}

} // namespace fixedfunction

} // namespace trefoil
