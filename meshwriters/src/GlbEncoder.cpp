#include <trefoilknots/meshwriters/GlbEncoder.h>

#include <trefoilknots/math/FloatText.h>
#include <trefoilknots/meshwriters/LittleEndianBytes.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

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
    char text[FloatText::MAX_LENGTH];
    return std::string(text, FloatText::write(text, static_cast<double>(value)));
}

std::string list(const std::array<float, 3>& values) {
    std::string text = "[";
    for (float value : values) {
        if (text.size() > 1)
            text += ',';
        text += number(value);
    }
    text += ']';
    return text;
}

// Names go into the JSON between quotes: keep them to characters that need no escaping.
std::string plainName(const std::string& name) {
    std::string plain;
    for (char c : name)
        plain += (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    return plain;
}

std::uint64_t paddedTo4(std::uint64_t size) {
    return (size + 3) / 4 * 4;
}

} // namespace

std::uint64_t GlbEncoder::fileSize(std::uint64_t jsonBytes, std::uint64_t vertexCount,
                                   std::uint64_t indexCount) {
    // The header, then each chunk's length and type words before its padded contents.
    const std::uint64_t binBytes = 32 * vertexCount + 4 * indexCount;
    return 12 + 8 + paddedTo4(jsonBytes) + 8 + paddedTo4(binBytes);
}

std::vector<unsigned char> GlbEncoder::encode(const MeshView& mesh, const std::string& name) {
    const unsigned int n = mesh.vertexCount;
    const std::size_t positionBytes = std::size_t{12} * n, normalBytes = positionBytes;
    const std::size_t texCoordBytes = std::size_t{8} * n;
    const std::size_t indexBytes = std::size_t{4} * mesh.indexCount;
    const std::size_t binBytes = positionBytes + normalBytes + texCoordBytes + indexBytes;
    const MeshView::Box box = mesh.bounds();
    // JSON has no words for NaN or infinity, and the bounds must hold every position: one that
    // is not finite would make the file unreadable or its bounds false. Each position is
    // looked at, as a NaN never enters a minimum or maximum.
    for (std::size_t i = 0; i < std::size_t{3} * n; ++i)
        if (!std::isfinite(mesh.positions[i]))
            throw std::invalid_argument("a GLB file needs finite positions for its bounds");

    auto view = [](std::size_t offset, std::size_t length, int target) {
        return "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
               ",\"byteLength\":" + std::to_string(length) +
               ",\"target\":" + std::to_string(target) + "}";
    };
    auto accessor = [](int bufferView, int component, unsigned int count, const char* type) {
        return "{\"bufferView\":" + std::to_string(bufferView) +
               ",\"componentType\":" + std::to_string(component) +
               ",\"count\":" + std::to_string(count) + ",\"type\":\"" + type + "\"";
    };
    const std::string json =
        "{\"asset\":{\"version\":\"2.0\",\"generator\":\"meshgen\"},"
        "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
        "\"nodes\":[{\"mesh\":0,\"name\":\"" +
        plainName(name) +
        "\"}],"
        "\"meshes\":[{\"name\":\"" +
        plainName(name) +
        "\",\"primitives\":[{"
        "\"attributes\":{\"POSITION\":0,\"NORMAL\":1,\"TEXCOORD_0\":2},"
        "\"indices\":3,\"material\":0,\"mode\":4}]}],"
        "\"materials\":[{\"name\":\"plain\",\"pbrMetallicRoughness\":{"
        "\"baseColorFactor\":[0.8,0.8,0.8,1],\"metallicFactor\":0,\"roughnessFactor\":0.5}}],"
        "\"accessors\":[" +
        accessor(0, FLOAT_COMPONENT, n, "VEC3") + ",\"min\":" + list(box.low) +
        ",\"max\":" + list(box.high) + "}," + accessor(1, FLOAT_COMPONENT, n, "VEC3") + "}," +
        accessor(2, FLOAT_COMPONENT, n, "VEC2") + "}," +
        accessor(3, UNSIGNED_INT_COMPONENT, mesh.indexCount, "SCALAR") +
        "}],"
        "\"bufferViews\":[" +
        view(0, positionBytes, ARRAY_BUFFER) + "," +
        view(positionBytes, normalBytes, ARRAY_BUFFER) + "," +
        view(positionBytes + normalBytes, texCoordBytes, ARRAY_BUFFER) + "," +
        view(positionBytes + normalBytes + texCoordBytes, indexBytes, ELEMENT_ARRAY_BUFFER) +
        "],\"buffers\":[{\"byteLength\":" + std::to_string(binBytes) + "}]}";

    // Every length below is written in 32 bits: refuse before they could wrap.
    const std::uint64_t total = fileSize(json.size(), n, mesh.indexCount);
    if (total > MOST_BYTES)
        throw std::length_error("a GLB file holds at most " + std::to_string(MOST_BYTES) +
                                " bytes, and this mesh needs " + std::to_string(total));

    LittleEndianBytes out;
    out.reserve(total);
    out.putU32(GLB_MAGIC);
    out.putU32(2);
    out.putU32(0); // total length, patched below

    const std::size_t jsonStart = out.size();
    out.putU32(0);
    out.putU32(JSON_CHUNK);
    out.putText(json);
    out.padTo(4, ' ');
    out.patchU32(jsonStart, static_cast<std::uint32_t>(out.size() - jsonStart - 8));

    const std::size_t binStart = out.size();
    out.putU32(0);
    out.putU32(BIN_CHUNK);
    for (unsigned int i = 0; i < 3 * n; ++i)
        out.putF32(mesh.positions[i]);
    for (unsigned int i = 0; i < 3 * n; ++i)
        out.putF32(mesh.normals[i]);
    for (unsigned int i = 0; i < 2 * n; ++i)
        out.putF32(mesh.texCoords[i]);
    for (unsigned int i = 0; i < mesh.indexCount; ++i)
        out.putU32(mesh.indices[i]);
    out.padTo(4, 0);
    out.patchU32(binStart, static_cast<std::uint32_t>(out.size() - binStart - 8));

    out.patchU32(8, static_cast<std::uint32_t>(out.size()));
    return out.take();
}

} // namespace trefoil
