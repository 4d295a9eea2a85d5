#pragma once

#include <trefoilknots/app/AppState.h>

#include <cstddef>

namespace trefoil {

// How the meshes' triangles are drawn in the D key's three modes: filled, every edge as a line,
// every vertex as a point. The desktop has glPolygonMode for it; WebGL 2 has none, so the
// browser draws an edge list of each mesh's triangles as GL_LINES and its vertices as
// GL_POINTS. One implementation per platform (FillMode.cpp, web/FillMode.cpp). Main thread,
// context current.

// Sets how the following draws show triangles: 0 filled, 1 lines, 2 points.
void setTriangleFill(int mode);

// Called after a mesh's vertex and index buffers are (re)uploaded, with the indices just given
// to GL (three a triangle) and the number of vertices.
void meshTrianglesUploaded(MeshBuffers& buffers, const unsigned int* indices,
                           std::size_t indexCount, unsigned int vertexCount);

// Draws the mesh's triangles (its vertex array bound here) in the current mode.
void drawMeshTriangles(const MeshBuffers& buffers, std::size_t indexCount);

// Deletes what meshTrianglesUploaded made for the mesh.
void releaseMeshTriangles(MeshBuffers& buffers);

} // namespace trefoil
