// Uses each installed library the way a program of its own would, from inside a shared library
// (so the static libraries must be position-independent), beside a Vector3 and a Png of its own
// in the global namespace (so ours must stay inside theirs).
#include "Checks.h"

#include <trefoilknots/files/SafeFileWriter.h>
#include <trefoilknots/geometry/MeshView.h>
#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/image/Png.h>
#include <trefoilknots/math/Matrix4.h>
#include <trefoilknots/math/Vector3.h>
#include <trefoilknots/meshwriters/StlEncoder.h>
#include <trefoilknots/text/BuiltInFont.h>
#include <trefoilknots/text/FontDescriptor.h>
#include <trefoilknots/text/Tokenizer.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

// The consumer's own types under the names ours have.
struct Vector3 {
    double x = 0, y = 0, z = 0;
};
class Png {
public:
    explicit Png(std::string name) : name(std::move(name)) {}
    const std::string& file() const { return name; }

private:
    std::string name;
};

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
    if (!ok) {
        std::cerr << "knot_user: " << what << "\n";
        ++failures;
    }
}

std::vector<unsigned char> readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t u32At(const std::vector<unsigned char>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

float f32At(const std::vector<unsigned char>& bytes, std::size_t at) {
    const std::uint32_t bits = u32At(bytes, at);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// geometry, meshwriters and files: a knot encoded as binary STL, written with the safe writer
// and read back: its triangle count and its first triangle's corners.
void knotToStlAndBack(const std::string& folder) {
    // A smooth knot of n sectors and m sides has (n + 1)(m + 1) vertices and 2nm triangles.
    const trefoil::TrefoilKnot knot(1.0f, 0.5f, 0.2f, 4, 40, 8, true, 3, 0);
    check(knot.getVertexCount() == 41u * 9u, "the knot's vertex count");
    check(knot.getTriangleCount() == 2u * 40u * 8u, "the knot's triangle count");

    const trefoil::MeshView mesh = trefoil::MeshView::of(knot);
    std::vector<unsigned char> stl;
    check(trefoil::StlEncoder::encode(mesh, {}, stl).ok(), "StlEncoder::encode");
    const std::string file = folder + "/knot.stl";
    check(trefoil::SafeFileWriter::write(file.c_str(), stl.data(), stl.size()).ok(),
          "SafeFileWriter::write of the STL");

    const std::vector<unsigned char> back = readFile(file);
    const std::size_t triangles = knot.getTriangleCount();
    if (back.size() != 84 + 50 * triangles) {
        check(false, "the STL file's size: " + std::to_string(back.size()));
        return;
    }
    check(u32At(back, 80) == triangles, "the STL's triangle count");
    // The first triangle: normal at 84, its corners at 96, 108 and 120.
    for (int corner = 0; corner < 3; ++corner) {
        const trefoil::Vector3 expected = mesh.position(mesh.indices[corner]);
        const std::size_t at = 96 + 12 * static_cast<std::size_t>(corner);
        const ::Vector3 read{f32At(back, at), f32At(back, at + 4), f32At(back, at + 8)};
        check(read.x == expected.x && read.y == expected.y && read.z == expected.z,
              "corner " + std::to_string(corner) + " of the STL's first triangle");
    }
}

// image, through the files library: a saved image reads back, and saving again replaces the
// file with a new one, as the safe writer does, instead of rewriting it in place.
void pngSavedAndReadBack(const std::string& folder) {
    const ::Png mine(folder + "/pixels.png");
    const unsigned char pixels[2 * 1 * 4] = {10, 20, 30, 40, 50, 60, 70, 80};
    trefoil::Png png;
    check(png.save(mine.file().c_str(), 2, 1, 4, pixels), "Png::save");
    struct stat first {};
    check(stat(mine.file().c_str(), &first) == 0, "the saved PNG's file");
    check(png.save(mine.file().c_str(), 2, 1, 4, pixels), "the second Png::save");
    struct stat second {};
    check(stat(mine.file().c_str(), &second) == 0 && second.st_ino != first.st_ino,
          "the second save did not replace the file");

    trefoil::Png back;
    check(back.read(mine.file().c_str()), "Png::read of the saved image");
    check(back.getWidth() == 2 && back.getHeight() == 1 && back.getDataSize() == 8 &&
              std::memcmp(back.getData(), pixels, 8) == 0,
          "the pixels read back");
}

// text: the built-in font's descriptor parsed and a string measured.
void builtInFontMeasures() {
    trefoil::Tokenizer tokens(trefoil::fntCourier20, trefoil::DEFAULT_DELIMITER);
    check(tokens.next() == "info", "the descriptor's first token");
    trefoil::FontDescriptor font;
    font.parse(trefoil::fntCourier20);
    check(font.getLineHeight() == 20 && font.getBase() == 15, "the built-in font's metrics");
    check(font.getChars().size() == 191, "the built-in font's glyph count");
    check(font.textWidth("abc", 1.5f) == 45, "the width of three glyphs at scale 1.5");
}

// math: a turn about Z reads back as that angle.
void matrixTurn() {
    trefoil::Matrix4 turn;
    turn.rotateZ(20.0f);
    check(std::fabs(turn.eulerAngles().z - 20.0f) < 1e-4f, "the matrix turn");
}

} // namespace

int runChecks(const char* folder) {
    failures = 0;
    knotToStlAndBack(folder);
    pngSavedAndReadBack(folder);
    builtInFontMeasures();
    matrixTurn();
    return failures;
}
