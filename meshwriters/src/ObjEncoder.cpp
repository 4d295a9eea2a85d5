#include <trefoilknots/meshwriters/ObjEncoder.h>

#include "FormatStreams.h"

#include <charconv>
#include <cstring>
#include <string>

namespace trefoil::formats {

namespace {

void putFloats(LittleEndianBytes& out, const char* tag, const float* values, int count) {
    out.putText(tag);
    for (int i = 0; i < count; ++i) {
        // The shortest form that reads back to the same float needs at most 16 characters.
        constexpr std::size_t ROOM = 32;
        char* number = reinterpret_cast<char*>(out.room(ROOM));
        number[0] = ' ';
        const char* end = std::to_chars(number + 1, number + ROOM, values[i]).ptr;
        out.unput(ROOM - static_cast<std::size_t>(end - number));
    }
    out.putU8('\n');
}

// " n", " n/n", " n//n" or " n/n/n": the vertex's 1-based number for each list the file has.
void putCorner(LittleEndianBytes& out, unsigned int index, bool texCoords, bool normals) {
    constexpr std::size_t ROOM = 40;
    char* text = reinterpret_cast<char*>(out.room(ROOM));
    char* at = text;
    *at++ = ' ';
    char* const number = at;
    at = std::to_chars(at, text + ROOM, index + 1ull).ptr;
    const std::size_t digits = static_cast<std::size_t>(at - number);
    if (texCoords || normals) {
        *at++ = '/';
        if (texCoords) {
            std::memcpy(at, number, digits);
            at += digits;
        }
    }
    if (normals) {
        *at++ = '/';
        std::memcpy(at, number, digits);
        at += digits;
    }
    out.unput(ROOM - static_cast<std::size_t>(at - text));
}

} // namespace

void obj(const MeshView& mesh, const MeshWriteOptions& options, LittleEndianBytes& out) {
    const std::string counts = std::to_string(mesh.vertexCount) + " vertices, " +
                               std::to_string(mesh.triangleCount()) + " triangles\n";
    const std::string generator = plainText(options.generator);
    out.putText(generator.empty() ? "# " + counts : "# " + generator + ": " + counts);
    for (unsigned int i = 0; i < mesh.vertexCount && !out.failed(); ++i)
        putFloats(out, "v", mesh.positions + 3 * std::size_t{i}, 3);
    if (mesh.texCoords)
        for (unsigned int i = 0; i < mesh.vertexCount && !out.failed(); ++i)
            putFloats(out, "vt", mesh.texCoords + 2 * std::size_t{i}, 2);
    if (mesh.normals)
        for (unsigned int i = 0; i < mesh.vertexCount && !out.failed(); ++i)
            putFloats(out, "vn", mesh.normals + 3 * std::size_t{i}, 3);
    for (unsigned int t = 0; t < mesh.triangleCount() && !out.failed(); ++t) {
        out.putU8('f');
        for (int corner = 0; corner < 3; ++corner)
            putCorner(out, mesh.indices[3 * std::size_t{t} + corner], mesh.texCoords != nullptr,
                      mesh.normals != nullptr);
        out.putU8('\n');
    }
}

} // namespace trefoil::formats
