// knot_user FOLDER: uses each installed library once, the way a program of its own would, and
// exits 0 only when every result is the one the library promises.
#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/image/Png.h>
#include <trefoilknots/math/Matrix4.h>
#include <trefoilknots/text/BuiltInFont.h>
#include <trefoilknots/text/Tokenizer.h>

#include <cmath>
#include <iostream>
#include <string>

using namespace trefoil;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: knot_user FOLDER\n";
        return 2;
    }
    int failures = 0;
    auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::cerr << "knot_user: " << what << "\n";
            ++failures;
        }
    };

    // The generator: a smooth knot of n sectors and m sides has (n + 1)(m + 1) vertices.
    TrefoilKnot knot(1.0f, 0.5f, 0.2f, 4, 40, 8, true, 3, 0);
    check(knot.getVertexCount() == 41u * 9u, "the knot's vertex count");
    check(knot.getIndexCount() == 6u * 40u * 8u, "the knot's index count");

    // math: a turn about Z reads back as that angle.
    Matrix4 turn;
    turn.rotateZ(20.0f);
    check(std::fabs(turn.eulerAngles().z - 20.0f) < 1e-4f, "the matrix turn");

    // text: the built-in font's descriptor splits into tokens.
    Tokenizer tokens(fntCourier20, DEFAULT_DELIMITER);
    check(tokens.next() == "info", "the font descriptor's first token");

    // image, through LodePNG: a pixel written and read back.
    const std::string file = std::string(argv[1]) + "/pixel.png";
    const unsigned char pixel[4] = {10, 20, 30, 40};
    Png png;
    check(png.save(file.c_str(), 1, 1, 4, pixel), "Png::save");
    check(png.read(file.c_str()) && png.getDataSize() == 4 && png.getData()[2] == 30,
          "Png::read of the saved pixel");

    if (failures == 0)
        std::cout << "knot_user: " << knot.getVertexCount() << " vertices\n";
    return failures == 0 ? 0 : 1;
}
