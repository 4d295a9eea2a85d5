/*
 * Writes one of the scene's three meshes to a file in the chosen format and returns a sentence
 * telling how it went. Success and failure both come back as text, so a caller has no separate
 * flag to test.
 */
#include <trefoilknots/app/MeshFileExport.h>

#include <trefoilknots/app/AppState.h>

namespace trefoil {

const char* exportedMeshName(ExportMesh mesh) {
    // Both knots share one name, so the name in the file does not tell which of them was written.
    return mesh == ExportMesh::Torus ? "torus" : "trefoil knot";
}

std::string exportMesh(ExportMesh which, MeshFormat format, const std::string& path) {
    if (path.empty()) {
        return "Could not write: no file name";
    }
    // Any value other than the two knots selects the torus.
    const MeshView mesh = which == ExportMesh::FlatKnot     ? MeshView::of(flatKnot)
                          : which == ExportMesh::SmoothKnot ? MeshView::of(smoothKnot)
                                                            : MeshView::of(torus);
    MeshWriteOptions options;
    // The program's files say what they always said: its exporter shares meshgen's writers.
    options.generator = "meshgen";
    options.name = exportedMeshName(which);
    const MeshResult written = writeMeshFile(path.c_str(), format, mesh, options);
    // File errors are taken first because they carry a step and a system error text, which the
    // other failures lack.
    if (written.error() == MeshResult::Error::File) {
        return "Could not write " + path + ": " + FileResult::stepName(written.file().step()) +
               ": " + written.file().errorText();
    }
    if (!written) {
        // A mesh too large for the format (GLB's 32-bit lengths) or for memory.
        return "Could not write " + path + ": " +
               (written.error() == MeshResult::Error::OutOfMemory ? std::string("std::bad_alloc")
                                                                  : written.message());
    }
    return "Wrote " + std::to_string(mesh.triangleCount()) + " triangles to " + path + " (" +
           std::to_string(written.count()) + " bytes)";
}

} // namespace trefoil
