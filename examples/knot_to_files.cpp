// knot_to_files FOLDER: builds a smooth trefoil knot and writes it as FOLDER/trefoil.stl and
// FOLDER/trefoil.glb. A mesh of your own goes the same way: fill a MeshView with your arrays.
#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/meshwriters/MeshFormat.h>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: knot_to_files FOLDER\n";
        return 2;
    }
    // Major and minor radius, tube radius, leaves, sectors, sides, smooth, up axis Y (glTF's
    // up), tube mode.
    const trefoil::TrefoilKnot knot(1.0f, 0.5f, 0.2f, 3, 360, 24, true, 2, 0);
    const trefoil::MeshView mesh = trefoil::MeshView::of(knot);

    trefoil::MeshWriteOptions options;
    options.generator = "knot_to_files example";
    options.name = "trefoil knot";
    for (const auto& [format, name] : {std::pair{trefoil::MeshFormat::Stl, "trefoil.stl"},
                                       std::pair{trefoil::MeshFormat::Glb, "trefoil.glb"}}) {
        const std::string path = std::string(argv[1]) + "/" + name;
        const trefoil::MeshResult written =
            trefoil::writeMeshFile(path.c_str(), format, mesh, options);
        if (!written) {
            std::cerr << "knot_to_files: cannot write " << path << ": " << written.message()
                      << "\n";
            return 1;
        }
        std::cout << "wrote " << path << ": " << mesh.triangleCount() << " triangles, "
                  << written.count() << " bytes\n";
    }
    return 0;
}
