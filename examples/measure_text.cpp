// measure_text: reads the built-in font's descriptor and measures a line of text at two
// scales; then turns a matrix and reads the turn back.
#include <trefoilknots/math/Matrix4.h>
#include <trefoilknots/text/BuiltInFont.h>
#include <trefoilknots/text/FontDescriptor.h>

#include <iostream>

int main() {
    trefoil::FontDescriptor font;
    font.parse(trefoil::fntCourier20);
    const char* line = "Trefoil knots";
    std::cout << "\"" << line << "\": " << font.textWidth(line, 1.0f) << " pixels wide, "
              << font.textWidth(line, 2.0f) << " at twice the size; lines "
              << font.getLineHeight() << " pixels apart\n";

    trefoil::Matrix4 turn;
    turn.rotateZ(30.0f).rotateX(10.0f);
    const trefoil::Vector3 angles = turn.eulerAngles();
    std::cout << "turned 10 degrees about x after 30 about z: angles (" << angles.x << ", "
              << angles.y << ", " << angles.z << ")\n";
    return font.textWidth(line, 1.0f) > 0 ? 0 : 1;
}
