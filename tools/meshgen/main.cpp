#include "meshgen/CommandLine.h"
#include "meshgen/MeshExport.h"
#include <trefoilknots/files/SafeFileWriter.h>

#include <iostream>
#include <vector>

using namespace trefoil;

int main(int argc, char** argv) {
    const CommandLine command = CommandLine::parse(argc, argv);
    if (command.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (!command.error.empty()) {
        std::cerr << "meshgen: " << command.error << " (see meshgen --help)\n";
        return 2;
    }

    const MeshExport mesh(command);
    const std::vector<unsigned char> bytes = mesh.encode();
    // Replaced whole or not at all: a failed write leaves any earlier file as it was.
    if (!SafeFileWriter::write(command.output.c_str(), bytes.data(), bytes.size())) {
        std::cerr << "meshgen: cannot write '" << command.output << "'\n";
        return 1;
    }
    const MeshView view = mesh.view();
    std::cout << "meshgen: wrote '" << command.output << "': " << mesh.name() << ", "
              << view.vertexCount << " vertices, " << view.triangleCount() << " triangles\n";
    return 0;
}
