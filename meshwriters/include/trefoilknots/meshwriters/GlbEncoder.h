#pragma once

#include <trefoilknots/geometry/MeshView.h>

#include <cstdint>
#include <string>
#include <vector>

namespace trefoil {

// glTF 2.0 binary (.glb): the 12-byte header, a JSON chunk padded with spaces and a BIN chunk
// padded with zeros, each to a multiple of 4 bytes. The JSON describes one scene with one node
// holding one mesh named `name` with one triangle primitive: POSITION and NORMAL (float VEC3),
// TEXCOORD_0 (float VEC2) and unsigned 32-bit indices, each in a buffer view of its own, in that
// order in the BIN chunk; POSITION carries its exact min and max, as the format demands. The
// primitive uses one plain metallic-roughness material; asset.generator is "meshgen".
//
// glTF readers take +Y as up: a mesh built with up axis Y stands upright in them.
//
// The format stores its lengths in 32 bits: a file is at most MOST_BYTES long. encode refuses a
// mesh whose file would be longer (std::length_error, before any byte is written), about 28
// million flat quads or 76 million smooth ones. Positions must be finite, as the JSON bounds
// cannot hold anything else: std::invalid_argument otherwise.
class GlbEncoder {
public:
    static constexpr std::uint64_t MOST_BYTES = 0xFFFFFFFFu;

    static std::vector<unsigned char> encode(const MeshView& mesh, const std::string& name);

    // The length of the file encode writes for a JSON chunk of `jsonBytes` (before its padding)
    // and a mesh of these counts, counted in 64 bits.
    static std::uint64_t fileSize(std::uint64_t jsonBytes, std::uint64_t vertexCount,
                                  std::uint64_t indexCount);
};

} // namespace trefoil
