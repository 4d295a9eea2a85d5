#pragma once

#include <trefoilknots/geometry/MeshView.h>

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
class GlbEncoder {
public:
    static std::vector<unsigned char> encode(const MeshView& mesh, const std::string& name);
};

} // namespace trefoil
