#pragma once

#include <trefoilknots/geometry/MeshView.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trefoil {

// The file formats the mesh writers encode: Wavefront OBJ, binary PLY, binary STL and glTF
// binary (GLB). See ObjEncoder, PlyEncoder, StlEncoder and GlbEncoder for each file's layout.
enum class MeshFormat { Obj, Ply, Stl, Glb };

// The format a file name's extension names: ".obj", ".ply", ".stl" or ".glb" in any case,
// taken after the last '.' of the last path component. Nothing for any other name, including
// one whose only dot is in a folder's name ("dir.obj/mesh").
std::optional<MeshFormat> formatFromFileName(std::string_view fileName);

// The extensions formatFromFileName knows, for messages: ".obj, .ply, .stl or .glb".
const char* meshFormatExtensions();

// The whole file of `mesh` in `format`, in memory; `name` is stored where the format keeps one
// (GLB's node and mesh), ignored otherwise. Writing the bytes is the caller's job. Throws
// std::length_error when the format cannot hold the mesh, std::invalid_argument for a GLB of
// positions that are not finite (see GlbEncoder), and std::bad_alloc when the bytes do not fit
// in memory.
std::vector<unsigned char> encode(MeshFormat format, const MeshView& mesh, const std::string& name);

} // namespace trefoil
