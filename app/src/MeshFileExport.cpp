#include <trefoilknots/app/MeshFileExport.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/files/SafeFileWriter.h>

#include "UserFileDelivery.h"

#include <exception>
#include <vector>

namespace trefoil {

const char* exportedMeshName(ExportMesh mesh) {
    return mesh == ExportMesh::Torus ? "torus" : "trefoil knot";
}

std::string exportMesh(ExportMesh which, MeshFormat format, const std::string& path) {
    if (path.empty()) {
        return "Could not write: no file name";
    }
    const MeshView mesh = which == ExportMesh::FlatKnot     ? MeshView::of(flatKnot)
                          : which == ExportMesh::SmoothKnot ? MeshView::of(smoothKnot)
                                                            : MeshView::of(torus);
    std::vector<unsigned char> bytes;
    try {
        bytes = encode(format, mesh, exportedMeshName(which));
    } catch (const std::exception& e) {
        // A mesh too large for the format (GLB's 32-bit lengths) or for memory.
        return "Could not write " + path + ": " + e.what();
    }
    const FileResult written = SafeFileWriter::write(path.c_str(), bytes.data(), bytes.size());
    if (!written) {
        return "Could not write " + path + ": " + FileResult::stepName(written.step()) + ": " +
               written.errorText();
    }
    deliverUserFile(path);
    return "Wrote " + std::to_string(mesh.triangleCount()) + " triangles to " + path + " (" +
           std::to_string(bytes.size()) + " bytes)";
}

} // namespace trefoil
