#include <trefoilknots/meshwriters/GlbEncoder.h>

#include <trefoilknots/meshwriters/LittleEndianBytes.h>

#include <array>
#include <charconv>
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
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value)).ptr;
    return std::string(text, end);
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

} // namespace

std::vector<unsigned char> GlbEncoder::encode(const MeshView& mesh, const std::string& name) {
    const unsigned int n = mesh.vertexCount;
    const std::size_t positionBytes = 12u * n, normalBytes = 12u * n, texCoordBytes = 8u * n;
    const std::size_t indexBytes = 4u * mesh.indexCount;
    const std::size_t binBytes = positionBytes + normalBytes + texCoordBytes + indexBytes;
    const MeshView::Box box = mesh.bounds();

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

    LittleEndianBytes out;
    out.reserve(12 + 8 + json.size() + 3 + 8 + binBytes + 3);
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
