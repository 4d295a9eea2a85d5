#pragma once

#include <trefoilknots/geometry/MeshView.h>

#include <string>
#include <vector>

namespace trefoil {

// Writing one of the program's three meshes, as it is drawn now, to a mesh file: OBJ text,
// binary PLY, binary STL or glTF binary, through the mesh writers and the safe file writer (the
// file appears whole or not at all, an existing one is replaced whole). Main thread: it reads the
// process-wide meshes.

enum class ExportMesh { FlatKnot, SmoothKnot, Torus };
enum class ExportFormat { Obj, Ply, Stl, Glb };

// Default file names, in the order of the enumerations.
inline constexpr const char* EXPORT_MESH_NAMES[3] = {"left-knot", "knot", "torus"};
inline constexpr const char* EXPORT_FORMAT_EXTENSIONS[4] = {".obj", ".ply", ".stl", ".glb"};

// The whole file for the mesh in the format; `name` is the mesh name a format can store.
std::vector<unsigned char> encodeMesh(const MeshView& mesh, ExportFormat format,
                                      const std::string& name);

// Writes the mesh to `path` (relative to the working directory) and returns what the panel
// shows: "Wrote N triangles to PATH (B bytes)" or "Could not write PATH: REASON"; an empty path
// is refused before anything is written.
std::string exportMesh(ExportMesh mesh, ExportFormat format, const std::string& path);

} // namespace trefoil
