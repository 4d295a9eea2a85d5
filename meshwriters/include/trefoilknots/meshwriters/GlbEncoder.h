#pragma once

#include <trefoilknots/meshwriters/Export.h>

#include <trefoilknots/meshwriters/MeshFormat.h>

#include <cstdint>
#include <vector>

namespace trefoil {

// glTF 2.0 binary (.glb): the 12-byte header, a JSON chunk padded with spaces and a BIN chunk
// padded with zeros, each to a multiple of 4 bytes. The JSON describes one scene with one node
// holding one mesh, both named after the options' name, with one triangle primitive: POSITION
// (float VEC3), NORMAL (float VEC3) when the mesh has normals, TEXCOORD_0 (float VEC2) when it
// has texture coordinates, and unsigned 32-bit indices, each in a buffer view of its own, in
// that order in the BIN chunk; POSITION carries its exact min and max, as the format demands.
// The primitive uses one plain metallic-roughness material; asset.generator is the options'
// generator (left out when empty).
//
// glTF readers take +Y as up: a mesh built with up axis Y stands upright in them.
//
// The format stores its lengths in 32 bits: a file is at most MOST_BYTES long, and a mesh whose
// file would be longer is refused (MeshResult::Error::TooLarge, with the length it would need),
// about 28 million flat quads or 76 million smooth ones.
class TREFOILKNOTS_MESHWRITERS_EXPORT GlbEncoder {
public:
    static constexpr std::uint64_t MOST_BYTES = 0xFFFFFFFFu;

    // encodeMesh for this format.
    static MeshResult encode(const MeshView& mesh, const MeshWriteOptions& options,
                             std::vector<unsigned char>& bytes) {
        return encodeMesh(MeshFormat::Glb, mesh, options, bytes);
    }

    // The length of the file for a JSON chunk of `jsonBytes` (before its padding) and a mesh of
    // these counts, with or without normals and texture coordinates, counted in 64 bits.
    static std::uint64_t fileSize(std::uint64_t jsonBytes, std::uint64_t vertexCount,
                                  std::uint64_t indexCount, bool normals = true,
                                  bool texCoords = true);
};

} // namespace trefoil
