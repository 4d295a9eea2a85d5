#include <trefoilknots/app/ShaderLog.h>

#include <glad/gl.h>

#include <cstdio>

namespace trefoil {

namespace {

constexpr int LOG_SIZE = 2048; // longer logs are cut

} // namespace

bool ShaderLog::compiledOrLogged(unsigned int shader, const char* header) {
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) {
        return true;
    }
    char log[LOG_SIZE] = {};
    glGetShaderInfoLog(shader, LOG_SIZE, nullptr, log);
    std::printf("%s\n%s\n", header, log);
    std::fflush(stdout);
    return false;
}

bool ShaderLog::linkedOrLogged(unsigned int program) {
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) {
        return true;
    }
    char log[LOG_SIZE] = {};
    glGetProgramInfoLog(program, LOG_SIZE, nullptr, log);
    std::printf("===== GLSL Program Log =====\n%s\n", log);
    std::fflush(stdout);
    return false;
}

} // namespace trefoil
