// libFuzzer target: meshgen's command line. The input is the arguments after the program's
// name, one per line. parse must never crash, and whatever it accepts must build a
// mesh with finite positions within the tube's reach of the origin (R + r + 2t along any axis
// for a knot, whose Project-mode rings reach up to twice the tube's radius from the curve;
// R + r for a torus) and unit normals, which meshgen's own check passes and every format
// encodes. Meshes above a few
// thousand quads are parsed but not built, so that each input stays cheap; the sizes are
// what the parse checks, and those are covered either way.
#include "meshgen/CommandLine.h"

#include <trefoilknots/math/Vector3.h>
#include <trefoilknots/meshwriters/MeshFormat.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

constexpr long long MOST_BUILT_QUADS = 4096;

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "meshgen command line fuzzer: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::string> arguments = {"meshgen"};
    std::string argument;
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\n') {
            arguments.push_back(argument);
            argument.clear();
        } else {
            argument += static_cast<char>(bytes[i]);
        }
    }
    if (size > 0)
        arguments.push_back(argument);
    std::vector<const char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());

    const CommandLine command = CommandLine::parse(static_cast<int>(argv.size()), argv.data());
    check(!(command.help && !command.error.empty()), "help with an error");
    // main prints the message on one line of its own.
    check(command.error.find('\n') == std::string::npos, "a message of more than one line");
    if (command.help || !command.error.empty())
        return 0;
    if (static_cast<long long>(command.sectorCount) * command.sideCount > MOST_BUILT_QUADS)
        return 0;

    const CommandLine::Mesh mesh(command);
    const MeshView view = mesh.view();
    check(view.vertexCount > 0 && view.indexCount % 3 == 0, "an empty mesh");
    const double reach =
        (double)command.majorRadius + command.minorRadius +
        (command.shape == CommandLine::Shape::Knot ? 2.0 * command.tubeRadius : 0.0);
    for (unsigned int i = 0; i < 3 * view.vertexCount; ++i) {
        check(std::isfinite(view.positions[i]), "a position that is not finite");
        check(std::fabs(view.positions[i]) <= reach * (1.0 + 1e-5), "a position out of reach");
    }
    check(mesh.fault().empty(), "meshgen's own check refuses the mesh");
    for (unsigned int v = 0; v < view.vertexCount; ++v) {
        const float* n = view.normals + 3 * v;
        check(std::fabs(Vector3(n[0], n[1], n[2]).length() - 1.0f) < 1e-5f,
              "a normal that is not of unit length");
    }
    for (unsigned int i = 0; i < view.indexCount; ++i)
        check(view.indices[i] < view.vertexCount, "an index past the vertices");
    for (const MeshFormat format :
         {MeshFormat::Obj, MeshFormat::Ply, MeshFormat::Stl, MeshFormat::Glb}) {
        std::vector<unsigned char> file;
        check(encodeMesh(format, view, {}, file).ok() && !file.empty(),
              "a mesh of meshgen's refused, or an empty file");
    }
    return 0;
}
