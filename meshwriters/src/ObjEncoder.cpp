#include <trefoilknots/meshwriters/ObjEncoder.h>

#include <trefoilknots/math/FloatText.h>

#include <string>
#include <string_view>

namespace trefoil {

namespace {

// The text goes straight into the bytes returned: building a string first and copying it
// would hold the largest of the formats twice at the peak.
void append(std::vector<unsigned char>& text, std::string_view piece) {
    text.insert(text.end(), piece.begin(), piece.end());
}

void appendFloats(std::vector<unsigned char>& text, const char* tag, const float* values,
                  int count) {
    append(text, tag);
    for (int i = 0; i < count; ++i) {
        char number[1 + FloatText::MAX_LENGTH];
        number[0] = ' ';
        const char* const end = FloatText::write(number + 1, values[i]);
        append(text, {number, static_cast<std::size_t>(end - number)});
    }
    text.push_back('\n');
}

} // namespace

std::vector<unsigned char> ObjEncoder::encode(const MeshView& mesh) {
    std::vector<unsigned char> text;
    text.reserve(64 + mesh.vertexCount * std::size_t{110} + mesh.triangleCount() * std::size_t{60});
    append(text, "# meshgen: " + std::to_string(mesh.vertexCount) + " vertices, " +
                     std::to_string(mesh.triangleCount()) + " triangles\n");
    for (unsigned int i = 0; i < mesh.vertexCount; ++i)
        appendFloats(text, "v", mesh.positions + 3 * i, 3);
    for (unsigned int i = 0; i < mesh.vertexCount; ++i)
        appendFloats(text, "vt", mesh.texCoords + 2 * i, 2);
    for (unsigned int i = 0; i < mesh.vertexCount; ++i)
        appendFloats(text, "vn", mesh.normals + 3 * i, 3);
    for (unsigned int t = 0; t < mesh.triangleCount(); ++t) {
        text.push_back('f');
        for (int corner = 0; corner < 3; ++corner) {
            const std::string number = std::to_string(mesh.indices[3 * t + corner] + 1ull);
            append(text, ' ' + number + '/' + number + '/' + number);
        }
        text.push_back('\n');
    }
    return text;
}

} // namespace trefoil
