#include <trefoilknots/app/Application.h>
#include <trefoilknots/app/StandardStreams.h>
#include <trefoilknots/files/ConsoleOutput.h>
#include <trefoilknots/files/SafeFileWriter.h>

using namespace trefoil;

int main(int argc, char** argv) {
    StandardStreams::prepare();
    // The log holds UTF-8: file names, the driver's words.
    ConsoleOutput::useUtf8();
    // The screenshot and the mesh export write files: one past the file-size limit fails with
    // "File too large" in the log or the panel instead of ending the program.
    SafeFileWriter::ignoreFileSizeSignal();
    return runApplication(argc, argv);
}
