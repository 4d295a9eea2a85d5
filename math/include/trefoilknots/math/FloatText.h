#pragma once

#include <trefoilknots/math/Export.h>

namespace trefoil {

// Floating-point numbers as the shortest decimal text that reads back (strtof for a float,
// strtod for a double, in the "C" locale) as exactly the same value, sign of zero included.
// Writes at most MAX_LENGTH characters from `first`, without a terminating null, and returns
// the end of the text. Not-a-number and the infinities come out as "nan", "inf" and "-inf".
class TREFOILKNOTS_MATH_EXPORT FloatText {
public:
    static constexpr int MAX_LENGTH = 32;

    // std::to_chars's own text where the standard library has floating-point to_chars;
    // otherwise (libc++ 13, which emscripten builds with) the portable texts below.
    static char* write(char* first, float value);
    static char* write(char* first, double value);

    // The fewest significant digits printf's %g needs for the value to read back: as short as
    // to_chars's in digits, though it may choose the other notation ("1e+02" for 100).
    static char* writePortable(char* first, float value);
    static char* writePortable(char* first, double value);
};

} // namespace trefoil
