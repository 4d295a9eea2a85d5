// startup_minimal: the start-up benchmark's baseline, the least a program must do to show the
// grid texture's window: the program's window (same size and context hints), the grid image
// decoded with stb_image and uploaded by the program's own texture code, mipmaps included, then
// frames that only clear and swap. Run it in the folder that holds grid4096x512.png.
#include <trefoilknots/app/TextureLoader.h>

#include <GLFW/glfw3.h>
#include <glad/gl.h>
#include <stb/stb_image.h>

#include <cstdio>

using namespace trefoil;

int main(int argc, char** argv) {
    if (!glfwInit()) {
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* window = glfwCreateWindow(1500, 500, argc > 0 ? argv[0] : "", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    if (!gladLoadGL(glfwGetProcAddress)) {
        glfwTerminate();
        return 1;
    }

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load("grid4096x512.png", &width, &height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "startup_minimal: cannot read grid4096x512.png\n");
        glfwTerminate();
        return 1;
    }
    // The program's own upload: the same formats, parameters and mipmaps.
    const unsigned texture = createTextureFromPixels(width, height, 32, pixels, true);
    stbi_image_free(pixels);

    glfwSwapInterval(1);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    while (!glfwWindowShouldClose(window)) {
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        glfwPollEvents();
    }
    glDeleteTextures(1, &texture);
    glfwTerminate();
    return 0;
}
