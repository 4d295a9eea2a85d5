#include "FillMode.h"

#include <glad/gl.h>

namespace trefoil {

void setTriangleFill(int mode) {
    static constexpr GLenum POLYGON_MODES[3] = {GL_FILL, GL_LINE, GL_POINT};
    glPolygonMode(GL_FRONT_AND_BACK, POLYGON_MODES[mode]);
}

void meshTrianglesUploaded(MeshBuffers& /*buffers*/, const unsigned int* /*indices*/,
                           std::size_t /*indexCount*/, unsigned int /*vertexCount*/) {
    // The polygon mode draws the lines and points from the triangles themselves.
}

void drawMeshTriangles(const MeshBuffers& buffers, std::size_t indexCount) {
    glBindVertexArray(buffers.vertexArray);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
}

void releaseMeshTriangles(MeshBuffers& /*buffers*/) {}

} // namespace trefoil
