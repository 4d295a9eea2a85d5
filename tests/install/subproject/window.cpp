// The parent's GLFW code, which relies on GLFW including the system's OpenGL header: no
// definition of ours may reach it.
#include <GLFW/glfw3.h>

int main() {
    const GLenum mode = GL_TRIANGLES;
    return glfwGetVersionString() != nullptr && mode == GL_TRIANGLES ? 0 : 1;
}
