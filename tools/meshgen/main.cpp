#include "tools/meshgen/CommandLine.h"
#include "tools/meshgen/MeshExport.h"

#include <cstdio>
#include <iostream>
#include <vector>

namespace {

// Stand-in for the shared safe replace until it lands: the whole file goes through this one
// call.
bool writeFile(const char* path, const unsigned char* bytes, std::size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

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
    if (!writeFile(command.output.c_str(), bytes.data(), bytes.size())) {
        std::cerr << "meshgen: cannot write '" << command.output << "'\n";
        return 1;
    }
    const MeshView view = mesh.view();
    std::cout << "meshgen: wrote '" << command.output << "': " << mesh.name() << ", "
              << view.vertexCount << " vertices, " << view.triangleCount() << " triangles\n";
    return 0;
}
