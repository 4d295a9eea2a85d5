// The parent's program: its own image library beside ours, and a knot written through the
// subproject's targets.
#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/image/Png.h>
#include <trefoilknots/meshwriters/MeshFormat.h>
#include <trefoilknots/version.h>

#include <iostream>
#include <string>
#include <vector>

// No header declares it, so this prototype has to match the definition in image.cpp or the link
// fails.
int parentImageWidth();

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const trefoil::TrefoilKnot knot(1.0f, 0.5f, 0.2f, 3, 36, 8, true, 3, 0);
    const std::string path = std::string(argv[1]) + "/parent.stl";
    const trefoil::MeshResult written =
        trefoil::writeMeshFile(path.c_str(), trefoil::MeshFormat::Stl, trefoil::MeshView::of(knot));
    trefoil::Png png;
    const unsigned char pixel[4] = {1, 2, 3, 4};
    std::vector<unsigned char> bytes;
    const bool encoded = png.encode(1, 1, 4, pixel, bytes);
    // Printed before the verdict, so a failing run still shows the byte counts.
    std::cout << "trefoilknots " << TREFOILKNOTS_VERSION_STRING << ", " << written.count()
              << " bytes of STL, " << bytes.size() << " bytes of PNG, parent image "
              << parentImageWidth() << "\n";
    // && binds tighter than ?:, so the three conditions together pick the exit code. The 7 is what
    // image.cpp returns, which shows that the parent's function is the one linked.
    return written && encoded && parentImageWidth() == 7 ? 0 : 1;
}
