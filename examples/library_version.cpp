// library_version: the version the headers say, through the umbrella target that links every
// library.
#include <trefoilknots/version.h>

#include <iostream>

static_assert(TREFOILKNOTS_VERSION >= 20000, "these examples need trefoilknots 2.0 or later");

int main() {
    std::cout << "trefoilknots " << TREFOILKNOTS_VERSION_STRING << "\n";
    return 0;
}
