#pragma once

#include <trefoilknots/meshwriters/Export.h>

#include <trefoilknots/files/ByteSink.h>
#include <trefoilknots/files/SafeFileWriter.h>
#include <trefoilknots/geometry/MeshView.h>
#include <trefoilknots/meshwriters/MeshResult.h>
#include <trefoilknots/meshwriters/MeshWriteOptions.h>

#include <optional>
#include <string_view>
#include <vector>

namespace trefoil {

// The file formats the mesh writers encode: Wavefront OBJ, binary PLY, binary STL and glTF
// binary (GLB). See ObjEncoder, PlyEncoder, StlEncoder and GlbEncoder for each file's layout.
enum class MeshFormat { Obj, Ply, Stl, Glb };

// The format a file name's extension names: ".obj", ".ply", ".stl" or ".glb" in any case,
// taken after the last '.' of the last path component. Nothing for any other name, including
// one whose only dot is in a folder's name ("dir.obj/mesh").
TREFOILKNOTS_MESHWRITERS_EXPORT std::optional<MeshFormat> formatFromFileName(std::string_view fileName);

// The extensions formatFromFileName knows, for messages: ".obj, .ply, .stl or .glb".
TREFOILKNOTS_MESHWRITERS_EXPORT const char* meshFormatExtensions();

// Every function below first checks the mesh against what MeshView requires and the format can
// hold (the counts, then the format's limits, GLB's 4 GiB, then every index and position), and
// refuses it (see MeshResult) before any byte is put anywhere. None throws. The encoders
// keep no more than a fixed buffer of their own (256 KiB) besides the mesh, and a GLB's JSON.

// Whether the writers take `mesh`: success, or the first thing that breaks what MeshView
// requires, in this order: no triangles, a partial triangle, a missing list, an index out of
// range, a position that is not finite.
TREFOILKNOTS_MESHWRITERS_EXPORT MeshResult checkMesh(const MeshView& mesh);

// Writes `mesh` in `format` to `path`, through SafeFileWriter: the file holds all of the new
// bytes or, on any failure (MeshResult::Error::File, with the writer's step and reason), stays
// as it was, with nothing left beside it. The bytes go to the file as they are encoded. A FIFO
// or device that would not take them without waiting fails the write unless `waiting` says
// ForReader (see SafeFileWriter).
TREFOILKNOTS_MESHWRITERS_EXPORT MeshResult writeMeshFile(
    const char* path, MeshFormat format, const MeshView& mesh, const MeshWriteOptions& options = {},
    SafeFileWriter::Waiting waiting = SafeFileWriter::Waiting::Never);

// The same bytes into `sink`, piece by piece (Error::Output when it refuses one).
TREFOILKNOTS_MESHWRITERS_EXPORT MeshResult writeMesh(MeshFormat format, const MeshView& mesh, const MeshWriteOptions& options,
                     ByteSink& sink);

// The same bytes appended to `bytes`, in memory (OutOfMemory when they do not fit).
TREFOILKNOTS_MESHWRITERS_EXPORT MeshResult encodeMesh(MeshFormat format, const MeshView& mesh, const MeshWriteOptions& options,
                      std::vector<unsigned char>& bytes);

} // namespace trefoil
