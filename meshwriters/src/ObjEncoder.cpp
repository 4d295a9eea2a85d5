#include <trefoilknots/meshwriters/ObjEncoder.h>

#include <charconv>
#include <string>

namespace trefoil {

namespace {

void appendFloats(std::string& text, const char* tag, const float* values, int count) {
    text += tag;
    for (int i = 0; i < count; ++i) {
        char number[32];
        const auto end = std::to_chars(number, number + sizeof number, values[i]).ptr;
        text += ' ';
        text.append(number, end);
    }
    text += '\n';
}

} // namespace

std::vector<unsigned char> ObjEncoder::encode(const MeshView& mesh) {
    std::string text = "# meshgen: " + std::to_string(mesh.vertexCount) + " vertices, " +
                       std::to_string(mesh.triangleCount()) + " triangles\n";
    text.reserve(text.size() + mesh.vertexCount * 110u + mesh.triangleCount() * 60u);
    for (unsigned int i = 0; i < mesh.vertexCount; ++i)
        appendFloats(text, "v", mesh.positions + 3 * i, 3);
    for (unsigned int i = 0; i < mesh.vertexCount; ++i)
        appendFloats(text, "vt", mesh.texCoords + 2 * i, 2);
    for (unsigned int i = 0; i < mesh.vertexCount; ++i)
        appendFloats(text, "vn", mesh.normals + 3 * i, 3);
    for (unsigned int t = 0; t < mesh.triangleCount(); ++t) {
        text += 'f';
        for (int corner = 0; corner < 3; ++corner) {
            const std::string number = std::to_string(mesh.indices[3 * t + corner] + 1ull);
            text += ' ' + number + '/' + number + '/' + number;
        }
        text += '\n';
    }
    return std::vector<unsigned char>(text.begin(), text.end());
}

} // namespace trefoil
