#include <trefoilknots/app/MeshFileExport.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/files/SafeFileWriter.h>
#include <trefoilknots/meshwriters/GlbEncoder.h>
#include <trefoilknots/meshwriters/ObjEncoder.h>
#include <trefoilknots/meshwriters/PlyEncoder.h>
#include <trefoilknots/meshwriters/StlEncoder.h>


namespace trefoil {

std::vector<unsigned char> encodeMesh(const MeshView& mesh, ExportFormat format,
                                      const std::string& name) {
    switch (format) {
    case ExportFormat::Obj:
        return ObjEncoder::encode(mesh);
    case ExportFormat::Ply:
        return PlyEncoder::encode(mesh);
    case ExportFormat::Stl:
        return StlEncoder::encode(mesh);
    case ExportFormat::Glb:
        return GlbEncoder::encode(mesh, name);
    }
    return {};
}

std::string exportMesh(ExportMesh which, ExportFormat format, const std::string& path) {
    if (path.empty()) {
        return "Could not write: no file name";
    }
    const MeshView mesh = which == ExportMesh::FlatKnot     ? MeshView::of(flatKnot)
                          : which == ExportMesh::SmoothKnot ? MeshView::of(smoothKnot)
                                                            : MeshView::of(torus);
    const std::vector<unsigned char> bytes =
        encodeMesh(mesh, format, which == ExportMesh::Torus ? "torus" : "trefoil knot");
    const FileResult written = SafeFileWriter::write(path.c_str(), bytes.data(), bytes.size());
    if (!written) {
        return "Could not write " + path + ": " + FileResult::stepName(written.step()) + ": " +
               written.errorText();
    }
    return "Wrote " + std::to_string(mesh.triangleCount()) + " triangles to " + path + " (" +
           std::to_string(bytes.size()) + " bytes)";
}

} // namespace trefoil
