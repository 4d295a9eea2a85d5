#include "../FillMode.h"

#include <glad/gl.h>

#include <map>
#include <vector>

namespace trefoil {

namespace {

// The lines of a mesh: each triangle's three edges, as the desktop's line mode draws them (an
// edge two triangles share is drawn twice there too, which the translucent torus shows).
struct Edges {
    unsigned int buffer = 0;
    GLsizei indexCount = 0;
    GLsizei vertexCount = 0;
};

int fillMode = 0;
std::map<const MeshBuffers*, Edges> edges;
std::vector<unsigned int> edgeList; // kept so that its capacity is reused

} // namespace

void setTriangleFill(int mode) {
    fillMode = mode;
}

void meshTrianglesUploaded(MeshBuffers& buffers, const unsigned int* indices,
                           std::size_t indexCount, unsigned int vertexCount) {
    edgeList.clear();
    edgeList.reserve(indexCount * 2);
    for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
        const unsigned int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        edgeList.insert(edgeList.end(), {a, b, b, c, c, a});
    }
    Edges& e = edges[&buffers];
    if (e.buffer == 0) {
        glGenBuffers(1, &e.buffer);
    }
    // An element buffer binds only with a vertex array bound, which records it: the mesh's own
    // triangle indices go back at once.
    GLint previousArray = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
    glBindVertexArray(buffers.vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(edgeList.size() * sizeof(unsigned int)), edgeList.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
    glBindVertexArray(static_cast<GLuint>(previousArray));
    e.indexCount = static_cast<GLsizei>(edgeList.size());
    e.vertexCount = static_cast<GLsizei>(vertexCount);
}

void drawMeshTriangles(const MeshBuffers& buffers, std::size_t indexCount) {
    glBindVertexArray(buffers.vertexArray);
    const auto found = edges.find(&buffers);
    if (fillMode == 0 || found == edges.end()) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
        return;
    }
    const Edges& e = found->second;
    if (fillMode == 1) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.buffer);
        glDrawElements(GL_LINES, e.indexCount, GL_UNSIGNED_INT, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
    } else {
        // Every vertex of the mesh belongs to one of its triangles.
        glDrawArrays(GL_POINTS, 0, e.vertexCount);
    }
}

void releaseMeshTriangles(MeshBuffers& buffers) {
    const auto found = edges.find(&buffers);
    if (found != edges.end()) {
        glDeleteBuffers(1, &found->second.buffer);
        edges.erase(found);
    }
}

} // namespace trefoil
