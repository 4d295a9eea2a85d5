/*
 * Prepares the standard streams before the application runs, then returns its exit status.
 */
#include "app/Application.h"
#include "app/StandardStreams.h"

int main(int argc, char** argv) {
    StandardStreams::prepare();
    return runApplication(argc, argv);
}
