// mesh_dump OUT meshgen-arguments...: builds the mesh that meshgen would for the same arguments
// and writes what its class holds, for the reader tests to compare files against: the vertex
// and index counts (unsigned 32-bit), the positions (3 floats per vertex) and the indices, all in
// the machine's byte order.
#include "meshgen/CommandLine.h"

#include <cstdio>
#include <iostream>

using namespace trefoil;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: mesh_dump OUT meshgen-arguments...\n";
        return 2;
    }
    // The output name stands where meshgen's own name would, and parse skips it.
    const CommandLine command = CommandLine::parse(argc - 1, argv + 1);
    if (!command.error.empty() || command.help) {
        std::cerr << "mesh_dump: " << command.error << "\n";
        return 2;
    }
    const CommandLine::Mesh mesh(command);
    const MeshView view = mesh.view();
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file)
        return 1;
    bool ok = std::fwrite(&view.vertexCount, 4, 1, file) == 1 &&
              std::fwrite(&view.indexCount, 4, 1, file) == 1 &&
              std::fwrite(view.positions, 12, view.vertexCount, file) == view.vertexCount &&
              std::fwrite(view.indices, 4, view.indexCount, file) == view.indexCount;
    ok = std::fclose(file) == 0 && ok;
    return ok ? 0 : 1;
}
