/*
 * Checks whether a shader compiled or a program linked, and on failure prints GL's own log to
 * stdout. The same text is appended to the caller's string if one is given, so the logs of several
 * stages gather there in order. From text of that kind, firstLine can pick out a source line
 * number.
 */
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

// Gives 12 for both "0:12(5): error" and "0(12) : error", and 0 when no line is found.
int ShaderLog::firstLine(const std::string& log) {
    // A source string number (0: the one string given), then the line after ':' or in '()'.
    for (size_t at = log.find('0'); at != std::string::npos; at = log.find('0', at + 1)) {
        // The 0 must begin a word, so the one in "10:5" is passed over.
        const bool starts = at == 0 || log[at - 1] == ' ' || log[at - 1] == '\n';
        if (!starts || at + 2 >= log.size() || (log[at + 1] != ':' && log[at + 1] != '(')) {
            continue;
        }
        int line = 0;
        size_t i = at + 2;
        // The bound on line ends the loop at seven digits, long before an int could overflow.
        for (; i < log.size() && log[i] >= '0' && log[i] <= '9' && line < 1000000; ++i) {
            line = line * 10 + (log[i] - '0');
        }
        if (i > at + 2 && line > 0) {
            return line;
        }
    }
    return 0;
}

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
