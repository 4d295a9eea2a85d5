#include <trefoilknots/math/FloatText.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace trefoil {

namespace {

template <typename T> T readBack(const char* text);
template <> float readBack<float>(const char* text) {
    return std::strtof(text, nullptr);
}
template <> double readBack<double>(const char* text) {
    return std::strtod(text, nullptr);
}

// Tries 1, 2, ... significant digits: the first that reads back is the shortest. The digits a
// type can need at most (9 for float, 17 for double) always do.
template <typename T> char* shortest(char* first, T value, int mostDigits) {
    char text[FloatText::MAX_LENGTH + 1];
    int length = 0;
    const double wide = static_cast<double>(value);
    if (!std::isfinite(value)) {
        length = std::snprintf(text, sizeof text, "%g", wide);
    } else {
        for (int digits = 1; digits <= mostDigits; ++digits) {
            length = std::snprintf(text, sizeof text, "%.*g", digits, wide);
            const T back = readBack<T>(text);
            if (back == value && std::signbit(back) == std::signbit(value)) {
                break;
            }
        }
    }
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return first + length;
}

} // namespace

char* FloatText::writePortable(char* first, float value) {
    return shortest(first, value, 9);
}

char* FloatText::writePortable(char* first, double value) {
    return shortest(first, value, 17);
}

// The one place that asks which the standard library has.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
char* FloatText::write(char* first, float value) {
    return std::to_chars(first, first + MAX_LENGTH, value).ptr;
}

char* FloatText::write(char* first, double value) {
    return std::to_chars(first, first + MAX_LENGTH, value).ptr;
}
#else
char* FloatText::write(char* first, float value) {
    return writePortable(first, value);
}

char* FloatText::write(char* first, double value) {
    return writePortable(first, value);
}
#endif

} // namespace trefoil
