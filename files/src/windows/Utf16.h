#pragma once

#include <string>

namespace trefoil {

// Our text is UTF-8; Windows' wide calls take UTF-16. The conversion is strict: a string that
// is not UTF-8 names no file, rather than a file whose name lost a character.
class Utf16 {
public:
    // False for text that is empty or not UTF-8, and then `wide` is empty.
    static bool fromUtf8(const char* text, std::wstring& wide);
};

} // namespace trefoil
