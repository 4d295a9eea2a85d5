#pragma once

#include <trefoilknots/meshwriters/MeshFormat.h>

#include <string>

namespace trefoil {

// Writing one of the program's three meshes, as it is drawn now, to a mesh file: OBJ text,
// binary PLY, binary STL or glTF binary, through the mesh writers and the safe file writer (the
// file appears whole or not at all, an existing one is replaced whole). Main thread: it reads the
// process-wide meshes.

enum class ExportMesh { FlatKnot, SmoothKnot, Torus };

// Default file names, in the order of the enumerations (ExportMesh, MeshFormat).
inline constexpr const char* EXPORT_MESH_NAMES[3] = {"left-knot", "knot", "torus"};
inline constexpr const char* EXPORT_FORMAT_EXTENSIONS[4] = {".obj", ".ply", ".stl", ".glb"};

// The name a format that stores one (GLB) gives the mesh: "trefoil knot" or "torus".
const char* exportedMeshName(ExportMesh mesh);

// What the exported files say beside the mesh: that name, and the generator "meshgen", the
// exporter whose writers the program shares.
MeshWriteOptions exportWriteOptions(ExportMesh mesh);

// Writes the mesh to `path` (relative to the working directory) and returns what the panel
// shows: "Wrote N triangles to PATH (B bytes)" or "Could not write PATH: STEP: REASON"; an empty
// path, or a mesh the format cannot hold, is refused before anything is written. Never throws.
std::string exportMesh(ExportMesh mesh, MeshFormat format, const std::string& path);

} // namespace trefoil
