#include <trefoilknots/app/MeshFileExport.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/files/SafeFileWriter.h>

#include <exception>
#include <optional>
#include <vector>

namespace trefoil {

const char* exportedMeshName(ExportMesh mesh) {
    return mesh == ExportMesh::Torus ? "torus" : "trefoil knot";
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
    return "Wrote " + std::to_string(mesh.triangleCount()) + " triangles to " + path + " (" +
           std::to_string(bytes.size()) + " bytes)";
}

} // namespace trefoil
