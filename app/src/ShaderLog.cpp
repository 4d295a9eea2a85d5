#include <trefoilknots/app/ShaderLog.h>

#include <glad/gl.h>

#include <cstdio>

namespace trefoil {

namespace {

constexpr int LOG_SIZE = 2048; // longer logs are cut

void write(const char* header, const char* log, std::string* copy) {
    std::printf("%s\n%s\n", header, log);
    std::fflush(stdout);
    if (copy) {
        copy->append(header).append("\n").append(log).append("\n");
    }
}

} // namespace

bool ShaderLog::compiledOrLogged(unsigned int shader, const char* header, std::string* copy) {
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) {
        return true;
    }
    char log[LOG_SIZE] = {};
    glGetShaderInfoLog(shader, LOG_SIZE, nullptr, log);
    write(header, log, copy);
    return false;
}

bool ShaderLog::linkedOrLogged(unsigned int program, std::string* copy) {
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) {
        return true;
    }
    char log[LOG_SIZE] = {};
    glGetProgramInfoLog(program, LOG_SIZE, nullptr, log);
    write("===== GLSL Program Log =====", log, copy);
    return false;
}

} // namespace trefoil
