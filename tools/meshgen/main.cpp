#include "meshgen/CommandLine.h"
#include <trefoilknots/files/ConsoleOutput.h>
#include <trefoilknots/files/SafeFileWriter.h>
#include <trefoilknots/meshwriters/MeshFormat.h>

#include <algorithm>
#include <iostream>
#include <new>
#include <thread>

using namespace trefoil;

int main(int argc, char** argv) {
    // File names are printed as given, in UTF-8.
    ConsoleOutput::useUtf8();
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
        MeshWriteOptions options;
        options.generator = "meshgen";
        options.name = mesh.name();
        // The largest files are text: formatting their numbers side by side keeps up with
        // the disk.
        options.threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
        // A command-line tool may wait for a FIFO's reader, as cat does.
        const MeshResult written = writeMeshFile(command.output.c_str(), command.format, view,
                                                 options, SafeFileWriter::Waiting::ForReader);
        if (written.error() == MeshResult::Error::File) {
            std::cerr << "meshgen: cannot write '" << command.output
                      << "': " << written.file().errorText() << "\n";
            return 1;
        }
        if (written.error() == MeshResult::Error::OutOfMemory)
            throw std::bad_alloc();
        if (!written) {
            std::cerr << "meshgen: " << written.message() << "; '" << command.output
                      << "' was not written\n";
            return 1;
        }
        std::cout << "meshgen: wrote '" << command.output << "': " << mesh.name() << ", "
                  << view.vertexCount << " vertices, " << view.triangleCount() << " triangles\n";
    } catch (const std::bad_alloc&) {
        // Building the mesh, or the writers' few buffers.
        std::cerr << "meshgen: not enough memory for this mesh; '" << command.output
                  << "' was not written\n";
        return 1;
    }
    return 0;
}
