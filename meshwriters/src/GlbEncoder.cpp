/*
 * Lays out a checked mesh as a GLB file: a 12-byte header, a JSON chunk that describes the data,
 * then a BIN chunk that holds it. The JSON is built first, because its length goes into the file
 * size and from there into the header. glbJson() and glb() both take the lists in the order
 * positions, normals, texture coordinates, indices; the offsets in the JSON are right only while
 * the two agree. Normals and texture coordinates are left out of both when the mesh has none.
 */
#include <trefoilknots/meshwriters/GlbEncoder.h>

#include "FormatStreams.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace trefoil {

namespace {

constexpr std::uint32_t GLB_MAGIC = 0x46546C67; // "glTF"
constexpr std::uint32_t JSON_CHUNK = 0x4E4F534A;
constexpr std::uint32_t BIN_CHUNK = 0x004E4942;
constexpr int FLOAT_COMPONENT = 5126;
constexpr int UNSIGNED_INT_COMPONENT = 5125;
constexpr int ARRAY_BUFFER = 34962;
constexpr int ELEMENT_ARRAY_BUFFER = 34963;

// The float widened to double and written in the shortest form that reads back to that double:
// min and max must equal the data exactly, and a reader parses them as doubles.
std::string number(float value) {
    // The shortest form of a double needs at most 24 characters, so the conversion cannot run out
    // of room. The float 0.1f comes out as 0.10000000149011612.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value)).ptr;
    return std::string(text, end);
}

std::string list(const std::array<float, 3>& values) {
    std::string text = "[";
    for (float value : values) {
        // Longer than the opening bracket means a value is already there and needs a comma after
        // it.
        if (text.size() > 1)
            text += ',';
        text += number(value);
    }
    text += ']';
    return text;
}

// Rounds up to a multiple of 4: 5 gives 8, while 0 and 8 stay as they are.
std::uint64_t paddedTo4(std::uint64_t size) {
    return (size + 3) / 4 * 4;
}

} // namespace

// Sums in 64 bits, so that a mesh too large for GLB's 32-bit lengths shows its true size and can
// be refused. With 601 bytes of JSON, 3 vertices with positions only and 3 indices, the BIN data
// is 48 bytes and the file 12 + 8 + 604 + 8 + 48 = 680.
std::uint64_t GlbEncoder::fileSize(std::uint64_t jsonBytes, std::uint64_t vertexCount,
                                   std::uint64_t indexCount, bool normals, bool texCoords) {
    // The header, then each chunk's length and type words before its padded contents.
    const std::uint64_t vertexBytes = 12 + (normals ? 12 : 0) + (texCoords ? 8 : 0);
    const std::uint64_t binBytes = vertexBytes * vertexCount + 4 * indexCount;
    return 12 + 8 + paddedTo4(jsonBytes) + 8 + paddedTo4(binBytes);
}

namespace formats {

// MeshEncoding::prepare() calls this before it has looked for positions that are not finite. A
// mesh that fails that check is refused afterwards, so its JSON is never written.
std::string glbJson(const MeshView& mesh, const MeshWriteOptions& options) {
    const unsigned int n = mesh.vertexCount;
    // The std::size_t factor widens the product before it is taken; in 32-bit arithmetic 12 *
    // 400000000 would wrap.
    const std::size_t positionBytes = std::size_t{12} * n;
    const std::size_t normalBytes = mesh.normals ? positionBytes : 0;
    const std::size_t texCoordBytes = mesh.texCoords ? std::size_t{8} * n : 0;
    const std::size_t indexBytes = std::size_t{4} * mesh.indexCount;
    const std::size_t binBytes = positionBytes + normalBytes + texCoordBytes + indexBytes;
    const MeshView::Box box = mesh.bounds();

    auto view = [](std::size_t offset, std::size_t length, int target) {
        return "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
               ",\"byteLength\":" + std::to_string(length) +
               ",\"target\":" + std::to_string(target) + "}";
    };
    // Leaves the object's closing brace to the caller, so that the position accessor can add its
    // min and max first.
    auto accessor = [](int bufferView, int component, unsigned int count, const char* type) {
        return "{\"bufferView\":" + std::to_string(bufferView) +
               ",\"componentType\":" + std::to_string(component) +
               ",\"count\":" + std::to_string(count) + ",\"type\":\"" + type + "\"";
    };
    // One accessor and one buffer view per list the mesh has, numbered in the BIN chunk's order.
    std::string attributes = "\"POSITION\":0";
    // glTF requires min and max on the POSITION accessor, so this one alone carries them.
    std::string accessors = accessor(0, FLOAT_COMPONENT, n, "VEC3") + ",\"min\":" + list(box.low) +
                            ",\"max\":" + list(box.high) + "}";
    std::string views = view(0, positionBytes, ARRAY_BUFFER);
    // Serves as both accessor and buffer view number, since each list adds one of each. With both
    // optional lists the indices get 3, with one of them 2, with neither 1.
    int next = 1;
    // Where the next list starts in the BIN chunk. For 3 vertices with both optional lists,
    // normals start at 36, texture coordinates at 72 and indices at 96.
    std::size_t offset = positionBytes;
    if (mesh.normals) {
        attributes += ",\"NORMAL\":";
        attributes += std::to_string(next);
        accessors += ',';
        accessors += accessor(next, FLOAT_COMPONENT, n, "VEC3") + "}";
        views += ',';
        views += view(offset, normalBytes, ARRAY_BUFFER);
        offset += normalBytes;
        ++next;
    }
    if (mesh.texCoords) {
        attributes += ",\"TEXCOORD_0\":";
        attributes += std::to_string(next);
        accessors += ',';
        accessors += accessor(next, FLOAT_COMPONENT, n, "VEC2") + "}";
        views += ',';
        views += view(offset, texCoordBytes, ARRAY_BUFFER);
        offset += texCoordBytes;
        ++next;
    }
    accessors += ',';
    // next is not advanced after this, because the primitive's "indices" entry below still needs
    // it.
    accessors += accessor(next, UNSIGNED_INT_COMPONENT, mesh.indexCount, "SCALAR") + "}";
    views += ',';
    views += view(offset, indexBytes, ELEMENT_ARRAY_BUFFER);

    const std::string generator = plainText(options.generator);
    const std::string name = plainText(options.name);
    return "{\"asset\":{\"version\":\"2.0\"" +
           (generator.empty() ? std::string() : ",\"generator\":\"" + generator + "\"") +
           "},"
           "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
           "\"nodes\":[{\"mesh\":0,\"name\":\"" +
           name +
           "\"}],"
           "\"meshes\":[{\"name\":\"" +
           name + "\",\"primitives\":[{\"attributes\":{" + attributes +
           "},\"indices\":" + std::to_string(next) +
           ",\"material\":0,\"mode\":4}]}],"
           "\"materials\":[{\"name\":\"plain\",\"pbrMetallicRoughness\":{"
           "\"baseColorFactor\":[0.8,0.8,0.8,1],\"metallicFactor\":0,\"roughnessFactor\":0.5}}],"
           "\"accessors\":[" +
           accessors + "],\"bufferViews\":[" + views +
           "],\"buffers\":[{\"byteLength\":" + std::to_string(binBytes) + "}]}";
}

// Expects the JSON that glbJson() made for this same mesh, an empty stream, and a total that
// prepare() has found to fit in 32 bits, since the casts below would cut off anything higher.
void glb(const MeshView& mesh, const std::string& json, LittleEndianBytes& out) {
    const std::uint64_t total =
        GlbEncoder::fileSize(json.size(), mesh.vertexCount, mesh.indexCount,
                             mesh.normals != nullptr, mesh.texCoords != nullptr);
    const std::uint64_t jsonChunk = paddedTo4(json.size());
    out.putU32(GLB_MAGIC);
    out.putU32(2);
    out.putU32(static_cast<std::uint32_t>(total));

    out.putU32(static_cast<std::uint32_t>(jsonChunk));
    out.putU32(JSON_CHUNK);
    out.putText(json);
    // Padding goes by the count from the start of the file, which works because the 20 bytes
    // before the JSON are a multiple of 4. Spaces keep the chunk valid JSON.
    out.padTo(4, ' ');

    // What remains after this chunk's own length and type words. In a 680-byte file whose JSON
    // chunk ends at 624, that is 48. The count is read before these four bytes are put.
    out.putU32(static_cast<std::uint32_t>(total - out.count() - 8));
    out.putU32(BIN_CHUNK);
    const std::size_t n = mesh.vertexCount;
    // Asking failed() on each round ends the loop early once the sink has refused a piece.
    for (std::size_t i = 0; i < 3 * n && !out.failed(); ++i)
        out.putF32(mesh.positions[i]);
    if (mesh.normals)
        for (std::size_t i = 0; i < 3 * n && !out.failed(); ++i)
            out.putF32(mesh.normals[i]);
    if (mesh.texCoords)
        for (std::size_t i = 0; i < 2 * n && !out.failed(); ++i)
            out.putF32(mesh.texCoords[i]);
    for (std::size_t i = 0; i < mesh.indexCount && !out.failed(); ++i)
        out.putU32(mesh.indices[i]);
    out.padTo(4, 0);
}

} // namespace formats

} // namespace trefoil
