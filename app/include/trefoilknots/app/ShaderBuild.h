#pragma once

#include <string>

namespace trefoil {

// One program from a vertex and a fragment source, the way every program of ours is made:
// both shaders compiled (a failed compile writes "===== Vertex Shader Log =====" or
// "===== Fragment Shader Log =====" and the driver's log, and the link then fails too), linked
// (a failure writes "===== GLSL Program Log =====" and its log), the shaders deleted. Needs the
// context current; leaves the current program as it was.
class ShaderBuild {
public:
    // The linked program's name, or 0 when it did not link (the failed program is deleted).
    // The logs written to standard output are appended to `log` too when one is given.
    static unsigned int program(const char* vertexSource, const char* fragmentSource,
                                std::string* log = nullptr);
};

} // namespace trefoil
