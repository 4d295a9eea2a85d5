#include <trefoilknots/meshwriters/MeshFormat.h>

#include <trefoilknots/meshwriters/GlbEncoder.h>
#include <trefoilknots/meshwriters/ObjEncoder.h>
#include <trefoilknots/meshwriters/PlyEncoder.h>
#include <trefoilknots/meshwriters/StlEncoder.h>

#include <cctype>

namespace trefoil {

std::optional<MeshFormat> formatFromFileName(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    const std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension(fileName.substr(dot));
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".obj")
        return MeshFormat::Obj;
    if (extension == ".ply")
        return MeshFormat::Ply;
    if (extension == ".stl")
        return MeshFormat::Stl;
    if (extension == ".glb")
        return MeshFormat::Glb;
    return std::nullopt;
}

const char* meshFormatExtensions() {
    return ".obj, .ply, .stl or .glb";
}

std::vector<unsigned char> encode(MeshFormat format, const MeshView& mesh,
                                  const std::string& name) {
    switch (format) {
    case MeshFormat::Obj:
        return ObjEncoder::encode(mesh);
    case MeshFormat::Ply:
        return PlyEncoder::encode(mesh);
    case MeshFormat::Stl:
        return StlEncoder::encode(mesh);
    case MeshFormat::Glb:
        return GlbEncoder::encode(mesh, name);
    }
    return {};
}

} // namespace trefoil
