// knot_user FOLDER: runs the checks of the consumer's shared library in FOLDER and exits 0 only
// when every result is the one the libraries promise.
#include "Checks.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: knot_user FOLDER\n";
        return 2;
    }
    const int failures = runChecks(argv[1]);
    if (failures != 0) {
        std::cerr << "knot_user: " << failures << " checks failed\n";
        return 1;
    }
    std::cout << "knot_user: every check passed\n";
    return 0;
}
