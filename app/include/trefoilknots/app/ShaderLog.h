#pragma once

#include <string>

namespace trefoil {

// The logs a failed shader compile or program link leaves, written to standard output under a
// header line, as the program's log shows them. Each needs a current GL context; logs longer
// than 2047 characters are cut.
class ShaderLog {
public:
    // True when `shader` compiled; otherwise writes `header` and its info log, and appends the
    // same lines to `copy` when one is given.
    static bool compiledOrLogged(unsigned int shader, const char* header,
                                 std::string* copy = nullptr);
    // True when `program` linked; otherwise writes "===== GLSL Program Log =====" and its log,
    // and appends them to `copy` when one is given.
    static bool linkedOrLogged(unsigned int program, std::string* copy = nullptr);
    // The source line the first message of a driver's log names, counted from 1, or 0 when it
    // names none. Reads the usual forms: "0:12(5): error" (Mesa), "ERROR: 0:12: ..." and
    // "0(12) : error". Needs no GL.
    static int firstLine(const std::string& log);
};

} // namespace trefoil
