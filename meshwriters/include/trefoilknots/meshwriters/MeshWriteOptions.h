#pragma once

#include <string>

namespace trefoil {

// What a mesh file says beside the mesh itself.
struct MeshWriteOptions {
    // Who wrote the file, where the format keeps such a note: OBJ's first comment, PLY's comment
    // line, STL's 80-byte header (cut to fit) and GLB's asset.generator. Empty leaves the note
    // out. Quotes, backslashes and control characters are written as '_', so that the note
    // stays one line and needs no escaping.
    std::string generator = "trefoilknots";
    // The mesh's name, where the format keeps one (GLB's node and mesh), with the same
    // replacements; ignored by the other formats.
    std::string name = "mesh";
    // How many threads may encode at once: OBJ (its numbers' text) and STL (its welded corners
    // and face normals) are encoded in blocks side by side, holding up to two megabytes a
    // thread, and the bytes are the same whatever the count. 1 (the default) encodes on the
    // caller's thread alone, starting none.
    unsigned int threads = 1;
};

} // namespace trefoil
