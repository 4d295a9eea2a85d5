#include "meshgen/CommandLine.h"
#include <trefoilknots/files/SafeFileWriter.h>
#include <trefoilknots/meshwriters/MeshFormat.h>

#include <exception>
#include <iostream>
#include <new>
#include <vector>

using namespace trefoil;

int main(int argc, char** argv) {
    // A FIFO's reader is waited for, as `cat` waits: nothing else runs here meanwhile.
    // Over `ulimit -f` a write then fails with a reason instead of killing us half-way.
    SafeFileWriter::ignoreFileSizeSignal();
    const CommandLine command = CommandLine::parse(argc, argv);
    if (command.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (!command.error.empty()) {
        std::cerr << "meshgen: " << command.error << " (see meshgen --help)\n";
        return 2;
    }

    try {
        const CommandLine::Mesh mesh(command);
        // The builders keep this promise for every size the command line accepts; should one
        // break it, no file is better than a file a reader chokes on.
        const std::string fault = mesh.fault();
        if (!fault.empty()) {
            std::cerr << "meshgen: the mesh came out wrong (" << fault << "); '" << command.output
                      << "' was not written\n";
            return 1;
        }
        const MeshView view = mesh.view();
        const std::vector<unsigned char> bytes = encode(command.format, view, mesh.name());
        const FileResult written = SafeFileWriter::write(
            command.output.c_str(), bytes.data(), bytes.size(), SafeFileWriter::Waiting::ForReader);
        if (!written) {
            std::cerr << "meshgen: cannot write '" << command.output << "': " << written.errorText()
                      << "\n";
            return 1;
        }
        std::cout << "meshgen: wrote '" << command.output << "': " << mesh.name() << ", "
                  << view.vertexCount << " vertices, " << view.triangleCount() << " triangles\n";
    } catch (const std::bad_alloc&) {
        std::cerr << "meshgen: not enough memory for this mesh; '" << command.output
                  << "' was not written\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "meshgen: " << error.what() << "; '" << command.output
                  << "' was not written\n";
        return 1;
    }
    return 0;
}
