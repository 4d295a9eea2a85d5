#include "Utf16.h"

#include <windows.h>

namespace trefoil {

bool Utf16::fromUtf8(const char* text, std::wstring& wide) {
    wide.clear();
    if (!text || !*text) {
        return false;
    }
    // The count includes the terminating zero, which the string keeps for itself.
    const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (count <= 1) {
        return false;
    }
    wide.resize(static_cast<std::size_t>(count));
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), count) != count) {
        wide.clear();
        return false;
    }
    wide.pop_back();
    return true;
}

} // namespace trefoil
