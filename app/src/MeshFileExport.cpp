#include <trefoilknots/app/MeshFileExport.h>

#include <trefoilknots/app/AppState.h>

#include <optional>

#include "UserFileDelivery.h"

namespace trefoil {

const char* exportedMeshName(ExportMesh mesh) {
    return mesh == ExportMesh::Torus ? "torus" : "trefoil knot";
}

MeshWriteOptions exportWriteOptions(ExportMesh mesh) {
    MeshWriteOptions options;
    // The program's files say what they always said: its exporter shares meshgen's writers.
    options.generator = "meshgen";
    options.name = exportedMeshName(mesh);
    return options;
}

const char* meshFormatName(MeshFormat format) {
    constexpr const char* NAMES[4] = {"OBJ", "PLY", "STL", "GLB"};
    return NAMES[static_cast<int>(format)];
}

std::string exportMesh(ExportMesh which, MeshFormat format, const std::string& path) {
    if (path.empty()) {
        return "Could not write: no file name";
    }
    // As meshgen, the name says what the file is: a glTF binary never lands in mismatch.stl.
    const std::optional<MeshFormat> named = formatFromFileName(path);
    if (!named) {
        return "Could not write " + path + ": the extension must be " + meshFormatExtensions();
    }
    if (*named != format) {
        return "Could not write " + path + ": the name says " + meshFormatName(*named) +
               ", the format chosen is " + meshFormatName(format);
    }
    const MeshView mesh = which == ExportMesh::FlatKnot     ? MeshView::of(flatKnot)
                          : which == ExportMesh::SmoothKnot ? MeshView::of(smoothKnot)
                                                            : MeshView::of(torus);
    const MeshResult written = writeMeshFile(path.c_str(), format, mesh, exportWriteOptions(which));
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
    deliverUserFile(path);
    return "Wrote " + std::to_string(mesh.triangleCount()) + " triangles to " + path + " (" +
           std::to_string(written.count()) + " bytes)";
}

} // namespace trefoil
