#include <trefoilknots/app/Application.h>
#include <trefoilknots/app/StandardStreams.h>

using namespace trefoil;

int main(int argc, char** argv) {
    StandardStreams::prepare();
    return runApplication(argc, argv);
}
