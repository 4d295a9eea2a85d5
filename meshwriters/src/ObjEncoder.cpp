/*
 * Writes a mesh as Wavefront OBJ text: a comment with the counts, then the v, vt and vn lines,
 * then one f line per triangle. Each group goes through putInBlocks, which may format blocks on
 * several threads but emits them in order, so a line's position in its group still equals its
 * vertex number. The lambdas only read the mesh and write to the buffer they are handed, which
 * lets them run side by side.
 */
#include <trefoilknots/meshwriters/ObjEncoder.h>

#include "FormatStreams.h"
#include "ParallelBlocks.h"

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
        // Gives back the unused tail of the reserved room: " 0.5" fills 4 of the 32 bytes, so 28
        // are returned.
        out.unput(ROOM - static_cast<std::size_t>(end - number));
    }
    out.putU8('\n');
}

// " n", " n/n", " n//n" or " n/n/n": the vertex's 1-based number for each list the file has.
void putCorner(LittleEndianBytes& out, unsigned int index, bool texCoords, bool normals) {
    // With 32-bit indices the longest corner is a space, three 10-digit numbers and two slashes,
    // 33 characters.
    constexpr std::size_t ROOM = 40;
    char* text = reinterpret_cast<char*>(out.room(ROOM));
    char* at = text;
    *at++ = ' ';
    char* const number = at;
    // The 1ull widens the sum, so the largest unsigned index does not wrap to 0.
    at = std::to_chars(at, text + ROOM, index + 1ull).ptr;
    const std::size_t digits = static_cast<std::size_t>(at - number);
    // Index 6 with normals but no texture coordinates skips the inner copy and becomes " 7//7".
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
    const unsigned int threads = options.threads;
    putInBlocks(out, mesh.vertexCount, threads, [&](std::size_t i, LittleEndianBytes& to) {
        putFloats(to, "v", mesh.positions + 3 * i, 3);
    });
    if (mesh.texCoords)
        putInBlocks(out, mesh.vertexCount, threads, [&](std::size_t i, LittleEndianBytes& to) {
            putFloats(to, "vt", mesh.texCoords + 2 * i, 2);
        });
    if (mesh.normals)
        putInBlocks(out, mesh.vertexCount, threads, [&](std::size_t i, LittleEndianBytes& to) {
            putFloats(to, "vn", mesh.normals + 3 * i, 3);
        });
    const bool texCoords = mesh.texCoords != nullptr, normals = mesh.normals != nullptr;
    putInBlocks(out, mesh.triangleCount(), threads, [&](std::size_t t, LittleEndianBytes& to) {
        to.putU8('f');
        for (std::size_t corner = 0; corner < 3; ++corner)
            putCorner(to, mesh.indices[3 * t + corner], texCoords, normals);
        to.putU8('\n');
    });
}

} // namespace trefoil::formats
