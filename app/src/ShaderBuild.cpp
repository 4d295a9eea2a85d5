/*
 * Builds a GL program from a vertex and a fragment source and returns its name, or 0 when linking
 * fails. A failed compile is logged but does not stop the build: the broken shader is still
 * attached, which makes the link fail, so the link check alone decides the result.
 */
#include <trefoilknots/app/ShaderBuild.h>

#include <trefoilknots/app/ShaderLog.h>

#include <glad/gl.h>

namespace trefoil {

namespace {

GLuint compiled(GLenum type, const char* source, const char* header, std::string* log) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    ShaderLog::compiledOrLogged(shader, header, log);
    return shader;
}

} // namespace

unsigned int ShaderBuild::program(const char* vertexSource, const char* fragmentSource,
                                  std::string* log) {
    const GLuint vertexShader =
        compiled(GL_VERTEX_SHADER, vertexSource, "===== Vertex Shader Log =====", log);
    const GLuint fragmentShader =
        compiled(GL_FRAGMENT_SHADER, fragmentSource, "===== Fragment Shader Log =====", log);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    if (!ShaderLog::linkedOrLogged(program, log)) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace trefoil
